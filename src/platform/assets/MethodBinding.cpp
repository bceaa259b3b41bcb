/*
 * Calls a component method by name on a target object, as set in a template. Invoke finds the
 * first live component that fits, chooses between the fixed argument and the event's, and runs the
 * method under Engine::Guard. Each missing piece gives one error line and false.
 */
#include "platform/assets/MethodBinding.h"

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace vel {


MethodArg MethodArgument::Value() const {
    // The first member set wins, in this order; monostate tells Invoke that the template gave no
    // argument.
    if (flag) return *flag;
    if (whole) return *whole;
    if (number) return *number;
    if (text) return *text;
    return std::monostate{};
}

std::string MethodBinding::Describe() const {
    std::string where = target ? target->Path() : (target.IsDangling() ? "(destroyed)" : "(none)");
    return fmt::format("{}.{} on '{}'", component, method, where);
}

bool MethodBinding::Invoke(const MethodArg& eventArg, std::string_view where) const {
    std::string context = where.empty() ? Describe() : fmt::format("{} (from {})", Describe(), where);
    GameObject* object = target.get();
    if (!object) {
        Log::Errorf("event binding {}: the target object is {}", context, target.IsDangling() ? "destroyed" : "not set");
        return false;
    }
    std::string wanted = ComponentRegistry::Normalize(component);
    bool typeFound = false;
    for (auto& c : object->components()) {
        if (c->IsDestroyed()) continue;
        std::string_view name = c->TypeName();
        auto dot = name.rfind('.');
        // For the type name "Korvel.PopupBase", both the full name and "PopupBase" match; an empty
        // name matches every component.
        bool matches = wanted.empty() || name == wanted || (dot != std::string_view::npos && name.substr(dot + 1) == wanted);
        if (!matches) continue;
        typeFound = true;
        auto found = FindComponentMethod(*c, method);
        if (!found) {
            if (wanted.empty()) continue;  // any component will do: try the next one
            // With a type given, the first match decides: a second component of that type is not
            // tried.
            Log::Errorf("event binding {}: {} has no method '{}'", context, c->TypeName(), method);
            return false;
        }
        MethodArg fixed = argument.Value();
        MethodArg arg = std::holds_alternative<std::monostate>(fixed) ? eventArg : fixed;
        Engine::Guard(fmt::format("event binding {}", context), [&] { found(arg); });
        // True means that a method was found and handed to Guard; how the call went is not
        // reported.
        return true;
    }
    if (wanted.empty() || typeFound) Log::Errorf("event binding {}: no component of the object has a method '{}'", context, method);
    else Log::Errorf("event binding {}: the object has no component '{}'", context, component);
    return false;
}

void InvokeAll(const std::vector<MethodBinding>& bindings) {
    for (const auto& b : bindings) b.Invoke();
}

}  // namespace vel
