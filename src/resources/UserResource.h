#pragma once
// The wallet's view of one kind of resource. The amounts live in the player record's lists; a
// resource holds a shared reference to its list, so the record it was bound to stays alive.
#include <any>
#include <cstdint>
#include <functional>

#include "resources/TypeResources.h"

class UserResource {
public:
    using ChangeAction = std::function<void(std::int32_t id, std::int64_t change)>;

    TypeResources type = TypeResources::None;
    /// Called after a change of an amount (may be unset).
    ChangeAction eventChangeValue;

    virtual ~UserResource() = default;
    /// Binds the resource to a list: an std::shared_ptr<std::vector<T>> of the resource's entry type.
    virtual void SetValue(const std::any& valueSet) = 0;
    virtual void AddValue(std::int32_t idAdd, std::int64_t valueAdd) = 0;
    virtual void SubValue(std::int32_t idSub, std::int64_t valueSub) = 0;
    virtual std::int64_t GetValue(std::int32_t id) = 0;

    void InvokeEventChange(std::int32_t id, std::int64_t value) {
        if (eventChangeValue) eventChangeValue(id, value);
    }
};
