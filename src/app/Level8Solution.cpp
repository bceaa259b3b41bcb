// Level 8: the spider, once it hangs still at the end of its thread, onto the rival's face.
#include "app/LevelSolution.h"
#include "platform/core/Transform.h"

namespace {

constexpr double kStillSeconds = 0.3;
constexpr float kFaceAboveFeet = 3.2f;  // world units

class Level8Solution : public LevelSolution {
public:
    bool Step(BotView& bot) override {
        vel::Transform* spider = bot.LevelObject("GameScreen/spiderWeb/spider");
        vel::Transform* rival = bot.LevelObject("GameScreen/girlCharacter/Girl");
        if (!spider || !rival) return true;
        // A person waits for the drop to end before reaching for it.
        vel::Vector3 at = spider->position();
        if (at.x != last_.x || at.y != last_.y || stillSince_ < 0) {
            last_ = at;
            stillSince_ = bot.Now();
            return false;
        }
        if (bot.Now() - stillSince_ < kStillSeconds) return false;
        vel::Vector2 face = bot.ScreenOfWorld(rival->position() + vel::Vector3{0, kFaceAboveFeet, 0});
        bot.Play(Gestures::Drag(bot.ScreenOf(*spider), face, 0.5), "drag the spider onto the rival");
        stillSince_ = -1;
        return true;
    }

private:
    vel::Vector3 last_;
    double stillSince_ = -1;
};

}  // namespace

VEL_LEVEL_SOLUTION(8, Level8Solution);
