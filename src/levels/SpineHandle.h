#pragma once
// A skeleton on an interface screen that switches between a "pick" and an "idle" animation when
// the screen's pointer events call Pick and Idle.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/SkeletonGraphic.h"

class SpineHandle : public vel::Component {
public:
    /// The interface skeleton on the same object; taken from it when the template leaves it unset.
    vel::Ref<vel::SkeletonGraphic> _skeletonGraphic;
    std::string pickAnim;
    std::string idleAnim;

    void Awake() override;

    /// `pickAnim` looping on track 0.
    void Pick();
    /// `idleAnim` looping on track 0.
    void Idle();

    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    void Play(const std::string& animation, const char* field);
};
