// Level 8: the spider from its thread onto the rival's face.
#include "app/LevelSolution.h"
#include "platform/core/Transform.h"

namespace {

class Level8Solution : public LevelSolution {
public:
    bool Step(BotView& bot) override {
        // Her face is 3.2 units (64 pixels a unit) above her feet.
        vel::Transform* rival = bot.LevelObject("GameScreen/girlCharacter/Girl");
        vel::Vector2 feet = rival ? bot.ScreenOf(*rival) : vel::Vector2{500, 250};
        vel::Vector2 face{feet.x, feet.y + 3.2f * 64};
        bot.Play(Gestures::Drag(bot.LevelPoint("GameScreen/spiderWeb/spider"), face, 0.5), "drag the spider onto the rival");
        return true;
    }
};

}  // namespace

VEL_LEVEL_SOLUTION(8, Level8Solution);
