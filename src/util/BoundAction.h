#pragma once
// Actions handed to other objects (a fade, an ad outcome, a delayed step) that must not outlive
// the component that made them: once the owner is destroyed the action does nothing. A level
// torn down by a retry, skip or jump then never runs its old steps on the heroine or the HUD.
#include <functional>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class BoundAction {
public:
    /// `action` wrapped so that it runs only while `owner` lives (not destroyed, not pending
    /// destruction). An empty action stays empty, so an unset callback still reads as unset.
    static std::function<void()> To(vel::Component& owner, std::function<void()> action) {
        if (!action) return {};
        return [owner = vel::Ref<vel::Component>(owner), action = std::move(action)] {
            if (owner) action();
        };
    }

    /// The same for an action that takes arguments.
    template <class... Args>
    static std::function<void(Args...)> To(vel::Component& owner, std::function<void(Args...)> action) {
        if (!action) return {};
        return [owner = vel::Ref<vel::Component>(owner), action = std::move(action)](Args... args) {
            if (owner) action(std::forward<Args>(args)...);
        };
    }
};
