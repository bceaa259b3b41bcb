/*
 * Forwards a component's requests to the engine that its owner_ object belongs to, and finds its
 * methods by name. Timing and coroutine calls pass the component along as their owner, so they can
 * be cancelled per component. Name lookups run the component's own Methods() listing through a
 * visitor that picks out one entry. The last three functions turn a loosely typed argument into a
 * number, a text or a flag.
 */
#include "platform/core/Component.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"

namespace vel {

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake only the flag changes. WakeComponent reads it later, so a component disabled
    // before it wakes gets Awake but no OnEnable. On an inactive object the flag likewise waits
    // for activation.
    if (IsDestroyed() || !owner_ || !awoken_) return;
    if (!owner_->activeInHierarchy()) return;
    if (enabled) engine().WakeComponent(*this);
    else engine().DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && !IsDestroyed() && owner_->activeInHierarchy();
}

std::string_view Component::TypeName() const { return ComponentRegistry::Instance().NameOf(typeid(*this)); }

std::string Component::Describe() const {
    if (owner_ && !owner_->source().empty()) return fmt::format("'{}' ({}, from {})", owner_->Path(), TypeName(), owner_->source());
    return fmt::format("'{}' ({})", owner_ ? owner_->Path() : std::string("?"), TypeName());
}

RoutineHandle Component::StartCoroutine(Routine routine) { return engine().routines().Start(*this, std::move(routine)); }

void Component::StopCoroutine(const RoutineHandle& handle) { engine().routines().Stop(handle.id()); }

void Component::StopAllCoroutines() { engine().routines().StopAll(*this); }

void Component::Invoke(std::string_view method, float delay) { engine().scheduler().Invoke(*this, std::string(method), delay); }

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    // A rate of 0 or less would run once, or every frame without end: neither is what was asked.
    if (!(rate > 0)) {
        // The negated test also refuses NaN, which a plain rate <= 0 would let through.
        Log::Errorf("InvokeRepeating refused: {} method '{}' needs a repeat rate above 0, got {}", Describe(), method, rate);
        return;
    }
    engine().scheduler().Invoke(*this, std::string(method), delay, rate);
}

void Component::InvokeRealtime(std::string_view method, float delay, float rate) {
    // The rate goes on unchecked, because the header's default of -1 has to get through.
    engine().scheduler().Invoke(*this, std::string(method), delay, rate, true);
}

void Component::CancelInvoke() { engine().scheduler().Cancel(*this); }

void Component::CancelInvoke(std::string_view method) { engine().scheduler().Cancel(*this, method); }

bool Component::IsInvoking(std::string_view method) const { return engine().scheduler().IsInvoking(*this, method); }

namespace {
class MethodFinder final : public MethodVisitor {
public:
    explicit MethodFinder(std::string_view name) : name_(name) {}
    void Method(std::string_view name, const std::function<void(const MethodArg&)>& fn) override {
        // The first entry with the name wins. It is copied, since the reference is only promised
        // for the length of this call.
        if (!found && name == name_) found = fn;
    }
    std::function<void(const MethodArg&)> found;

private:
    std::string_view name_;
};
}  // namespace

std::function<void(const MethodArg&)> FindComponentMethod(Component& c, std::string_view method) {
    MethodFinder finder(method);
    c.Methods(finder);
    // An empty function when no entry matched, so callers must test it before calling.
    return finder.found;
}

bool CallComponentMethod(Component& c, std::string_view method, const MethodArg& arg) {
    auto found = FindComponentMethod(c, method);
    if (!found) {
        Log::Errorf("no method '{}' on {}", method, c.Describe());
        return false;
    }
    // Runs without a guard: whatever the method throws reaches the caller.
    found(arg);
    return true;
}

bool Component::CallMethod(std::string_view method) { return CallComponentMethod(*this, method, {}); }

// Text is not parsed: an argument holding "7" gives the fallback, while true gives 1.
double ArgNumber(const MethodArg& arg, double fallback) {
    if (auto* i = std::get_if<std::int64_t>(&arg)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&arg)) return *d;
    if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
    return fallback;
}

std::string ArgText(const MethodArg& arg) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&arg)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&arg)) return fmt::format("{}", *d);
    if (auto* b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
    return {};
}

// Whole numbers count as true unless 0; a double is not converted, so 1.0 gives the fallback.
bool ArgBool(const MethodArg& arg, bool fallback) {
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&arg)) return *i != 0;
    return fallback;
}

}  // namespace vel
