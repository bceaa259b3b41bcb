// Level 3: the phone, not the slap.
#include "app/LevelSolution.h"

namespace {

class Level3Solution : public LevelSolution {
public:
    bool Step(BotView& bot) override {
        bot.Play(Gestures::Tap(bot.LevelPoint("GameScreen/boxMobile")), "tap the phone card");
        return true;
    }
};

}  // namespace

VEL_LEVEL_SOLUTION(3, Level3Solution);
