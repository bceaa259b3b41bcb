// Level 2: a zig-zag rub over the bricks.
#include "app/LevelSolution.h"

namespace {

class Level2Solution : public LevelSolution {
public:
    bool Step(BotView& bot) override {
        vel::Transform* bricks = bot.LevelObject("GameScreen/classWall/Bricks");
        if (!bricks) return true;
        // The rectangle is measured on each Step, so a retry aims afresh. Four rows give eight
        // corners; at 60 frames a second the rub takes 120 moves.
        bot.Play(Gestures::Rub(bot.ScreenRectOf(*bricks), kRubSeconds, kRows), "rub the bricks away");
        return true;
    }

private:
    static constexpr double kRubSeconds = 2;
    static constexpr int kRows = 4;
};

}  // namespace

VEL_LEVEL_SOLUTION(2, Level2Solution);
