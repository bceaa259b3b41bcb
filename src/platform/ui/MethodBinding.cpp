/*
 * Runs a call that is named by strings: it takes the target object, goes through its components in
 * order, has each matching one list its methods, and calls the first method with the right name. A
 * missing target or method gives an error line and false.
 */
#include "platform/ui/MethodBinding.h"

#include "platform/core/Engine.h"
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

bool TypeMatches(const Component& c, std::string_view wanted) {
    std::string full(c.TypeName());
    std::string want = ComponentRegistry::Normalize(wanted);
    if (full == want) return true;
    // A bare name must equal the whole part after the last dot: for vel.Image, "Image" matches and
    // "mage" does not.
    auto dot = full.rfind('.');
    return dot != std::string::npos && full.substr(dot + 1) == want;
}
}  // namespace

MethodArg MethodBinding::Argument(const MethodArg& eventArg) const {
    // The first one set wins, in the order bool, int, float, string.
    if (boolArg) return *boolArg;
    if (intArg) return *intArg;
    if (floatArg) return *floatArg;
    if (stringArg) return *stringArg;
    return eventArg;
}

bool MethodBinding::Invoke(const MethodArg& eventArg, std::string_view where) const {
    GameObject* object = target.get();
    if (!object) {
        Log::Errorf("{}: the call to '{}' has no target object ({})", where, method,
                    target.IsDangling() ? "it was destroyed" : "none was set");
        return false;
    }
    for (auto& owned : object->components()) {
        Component& c = *owned;
        if (c.IsDestroyed() || (!component.empty() && !TypeMatches(c, component))) continue;
        MethodLookup lookup(method);
        c.Methods(lookup);
        if (!lookup.found) continue;
        MethodArg arg = Argument(eventArg);
        object->engine().Guarded(c, method.c_str(), [&] { lookup.found(arg); });
        // True says that the method was found and its guarded call made, not that the call
        // succeeded.
        return true;
    }
    Log::Errorf("{}: no component{}{} of '{}' has a method '{}'", where, component.empty() ? "" : " ", component,
                object->Path(), method);
    return false;
}

}  // namespace vel
