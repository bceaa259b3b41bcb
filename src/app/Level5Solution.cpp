// Level 5, the new dress: the towel pulled well away from her, then the dress dragged onto her.
#include "app/LevelSolution.h"
#include "platform/core/Math.h"

namespace {

class Level5Solution : public LevelSolution {
public:
    bool Step(BotView& bot) override {
        if (next_++ % 2 == 0) {
            // Three units to the side: more than the two within which the towel goes back on her.
            // Taken where it hangs on her (its home mark), as a player would grab it.
            const vel::Vector2 towel = bot.LevelPoint("GameScreen/correctOldDress");
            bot.Play(Gestures::Drag(towel, {towel.x - kThreeUnits, towel.y + kUnit}, 0.5), "pull the towel off");
            return false;
        }
        bot.Play(Gestures::Drag(bot.LevelPoint("GameScreen/newDress"), bot.LevelPoint("GameScreen/correctPos"), 0.5),
                 "drag the dress onto her");
        return true;
    }

private:
    static constexpr float kUnit = 64;  // reference pixels per world unit
    static constexpr float kThreeUnits = 3 * kUnit;
    int next_ = 0;
};

}  // namespace

VEL_LEVEL_SOLUTION(5, Level5Solution);
