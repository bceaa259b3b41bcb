// Level 11: drag the carpet off the key to the right, then tap the key.
#include "app/LevelSolution.h"
#include "platform/core/Transform.h"

namespace {

constexpr vel::Vector2 kCarpetAside{300, -30};  // reference pixels from where the key lies

class Level11Solution : public LevelSolution {
public:
    bool Step(BotView& bot) override {
        vel::Vector2 key = bot.LevelPoint("GameScreen/Key");
        if (step_++ == 0) {
            bot.Play(Gestures::Drag(bot.LevelPoint("GameScreen/Carpet"), key + kCarpetAside, 0.5), "drag the carpet aside");
            return false;
        }
        bot.Play(Gestures::Tap(key), "tap the key");
        step_ = 0;  // should the level stay open, start over
        return true;
    }

private:
    int step_ = 0;
};

}  // namespace

VEL_LEVEL_SOLUTION(11, Level11Solution);
