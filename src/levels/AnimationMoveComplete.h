#pragma once
// Runs its callback when an animation's end event calls CompleteAnimation.
#include <functional>

#include "platform/core/Component.h"

class AnimationMoveComplete : public vel::Component {
public:
    std::function<void()> completeAnimation;

    void CompleteAnimation();
    void Methods(vel::MethodVisitor& m) override;
};
