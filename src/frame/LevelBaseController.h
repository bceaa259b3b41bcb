#pragma once
// The level contract: every level's controller derives from this. Its operations report a right
// or wrong answer, a completed or a lost level through the level manager, with their sounds. A
// template can bind them to its controls; a text argument names the target object (a path below
// the level's root, or an absolute scene path), none means "Center".
#include <string>

#include "data/LevelDesign.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace vel {
class Transform;
}

class LevelBaseController : public vel::Component {
public:
    bool isPlayable = false;

    /// Ends play and shows the success mark at "Center".
    virtual void LevelComplete();
    /// The wrong sound and the failure mark at "Center".
    virtual void LevelLose();
    /// The win sound; ends play and shows the success mark at the target.
    virtual void ClickCorrect(vel::Transform* targetTransform);
    /// The wrong sound and the failure mark at the target; the level stays open.
    virtual void ClickInCorrect(vel::Transform* targetTransform);
    /// The win sound in any case; the success mark at "Center" only while the level is being played.
    void ClickCorrect();
    void ClickInCorrect();

    void Fields(vel::FieldVisitor& f) override { f("isPlayable", isPlayable); }
    void Methods(vel::MethodVisitor& m) override;

protected:
    /// The object a bound call names: a path below this level's root, or "/A/B" in the scene.
    vel::Transform* Target(const std::string& path);

private:
    /// The design row of the record's current level, or null.
    const LevelDesign* levelData() const;
};
