// Level 9: rub the bush away from in front of the stalker.
#include "app/LevelSolution.h"
#include "platform/core/Transform.h"

namespace {

class Level9Solution : public LevelSolution {
public:
    bool Step(BotView& bot) override {
        vel::Transform* bush = bot.LevelObject("GameScreen/Bush");
        vel::Rect area = bush ? bot.ScreenRectOf(*bush) : vel::Rect{420, 250, 260, 220};
        bot.Play(Gestures::Rub(area, 2.0, 6), "rub the bush away");
        return true;
    }
};

}  // namespace

VEL_LEVEL_SOLUTION(9, Level9Solution);
