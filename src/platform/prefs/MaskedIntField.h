#pragma once
// Masked integers as editor fields: records, templates and tables see plain whole numbers.
// Include this (not only MaskedInt.h) wherever a record with a masked member lists its fields.
#include <cstdint>
#include <limits>

#include "platform/core/Fields.h"
#include "platform/prefs/MaskedInt.h"

namespace vel {

template <class T>
struct FieldAdapter<MaskedInt<T>> {
    static FieldRef Make(MaskedInt<T>& value) {
        return field::Int{[&value] { return static_cast<std::int64_t>(value.Get()); },
                          [&value](std::int64_t v) { value.Set(static_cast<T>(v)); },
                          static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                          static_cast<std::int64_t>(std::numeric_limits<T>::max()), false};
    }
};

}  // namespace vel
