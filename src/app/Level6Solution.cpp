// Level 6, the dog: the sleeping dog picked up and dropped on the man's chest.
#include "app/LevelSolution.h"
#include "platform/core/Transform.h"

namespace {

class Level6Solution : public LevelSolution {
public:
    bool Step(BotView& bot) override {
        vel::Vector2 man = bot.LevelPoint("GameScreen/NPC/Man");
        man.y += kChest;
        bot.Play(Gestures::Drag(bot.LevelPoint("GameScreen/Dog"), man, 0.5), "drop the dog on the man");
        return true;
    }

private:
    static constexpr float kChest = 2.4f * 64;  // his chest above his feet, reference pixels
};

}  // namespace

VEL_LEVEL_SOLUTION(6, Level6Solution);
