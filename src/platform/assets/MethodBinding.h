#pragma once
// An event binding set in a template: a button's click, a pointer event or an animation event calls
// a named method (see Component::Methods) of a component on some object, with an optional argument.
//
//   "onClick": [{"target": "Panel/Close", "component": "Korvel.PopupBase", "method": "Hide",
//                "argument": {"int": 2}}]
#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Methods.h"

namespace vel {

/// One argument kind at most; none set means the method gets no argument.
struct MethodArgument {
    std::optional<bool> flag;
    std::optional<std::int64_t> whole;
    std::optional<double> number;
    std::optional<std::string> text;

    MethodArg Value() const;
    void Fields(FieldVisitor& f) {
        f("bool", flag);
        f("int", whole);
        f("number", number);
        f("text", text);
    }
};

struct MethodBinding {
    Ref<GameObject> target;
    /// Registered type name, full or last part; empty picks the first component listing `method`.
    std::string component;
    std::string method;
    MethodArgument argument;

    /// Calls the method with the fixed argument, or with `eventArg` (a typed text, the pointer
    /// event's value) when the template gives none; false, with an error line naming the binding
    /// and `where`, when something is missing.
    bool Invoke(const MethodArg& eventArg = {}, std::string_view where = {}) const;
    /// "Type.Method on 'Path'", for log lines.
    std::string Describe() const;

    void Fields(FieldVisitor& f) {
        f("target", target);
        f("component", component);
        f("method", method);
        f("argument", argument);
    }
};

/// Calls every binding in order (a failing one is logged and the others still run).
void InvokeAll(const std::vector<MethodBinding>& bindings);

}  // namespace vel
