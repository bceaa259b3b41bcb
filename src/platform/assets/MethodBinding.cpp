#include "platform/assets/MethodBinding.h"

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace vel {

namespace {
class MethodLookup final : public MethodVisitor {
public:
    explicit MethodLookup(std::string_view name) : name_(name) {}
    void Method(std::string_view name, const std::function<void(const MethodArg&)>& fn) override {
        if (!found && name == name_) found = fn;
    }
    std::function<void(const MethodArg&)> found;

private:
    std::string_view name_;
};
}  // namespace

MethodArg MethodArgument::Value() const {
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

bool MethodBinding::Invoke() const {
    GameObject* object = target.get();
    if (!object) {
        Log::Errorf("event binding {}: the target object is {}", Describe(), target.IsDangling() ? "destroyed" : "not set");
        return false;
    }
    std::string wanted = ComponentRegistry::Normalize(component);
    for (auto& c : object->components()) {
        if (c->IsDestroyed()) continue;
        std::string_view name = c->TypeName();
        auto dot = name.rfind('.');
        if (name == wanted || (dot != std::string_view::npos && name.substr(dot + 1) == wanted)) {
            MethodLookup lookup(method);
            c->Methods(lookup);
            if (!lookup.found) {
                Log::Errorf("event binding {}: {} has no method '{}'", Describe(), c->TypeName(), method);
                return false;
            }
            MethodArg arg = argument.Value();
            Engine::Guard(fmt::format("event binding {}", Describe()), [&] { lookup.found(arg); });
            return true;
        }
    }
    Log::Errorf("event binding {}: the object has no component '{}'", Describe(), component);
    return false;
}

void InvokeAll(const std::vector<MethodBinding>& bindings) {
    for (const auto& b : bindings) b.Invoke();
}

}  // namespace vel
