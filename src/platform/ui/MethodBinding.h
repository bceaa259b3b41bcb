#pragma once
// A call bound in a template: "when this button is clicked, call Hint() on the HUD object".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Methods.h"
#include "platform/core/Ref.h"

namespace vel {

struct MethodBinding {
    Ref<GameObject> target;
    /// Registered type name (full or bare); empty picks the first component of `target` that lists `method`.
    std::string component;
    std::string method;
    // A fixed argument, when the template gives one; otherwise the event's own value is passed.
    std::optional<bool> boolArg;
    std::optional<std::int64_t> intArg;
    std::optional<double> floatArg;
    std::optional<std::string> stringArg;

    void Fields(FieldVisitor& f) {
        f("target", target)("component", component)("method", method);
        f("boolArg", boolArg)("intArg", intArg)("floatArg", floatArg)("stringArg", stringArg);
    }

    /// The fixed argument if there is one, else `eventArg`.
    MethodArg Argument(const MethodArg& eventArg) const;
    /// Calls the method; false with an error line naming `where` when the target or method is missing.
    bool Invoke(const MethodArg& eventArg, std::string_view where) const;
};

}  // namespace vel
