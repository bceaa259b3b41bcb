// Level 1: the photo goes onto the evidence board's empty frame.
#include "app/LevelSolution.h"

namespace {

class Level1Solution : public LevelSolution {
public:
    bool Step(BotView& bot) override {
        vel::Vector2 photo = bot.LevelPoint("GameScreen/screenThought");
        vel::Vector2 frame = bot.LevelPoint("GameScreen/correctScreenPos");
        bot.Play(Gestures::Drag(photo, frame, kDragSeconds), "drag the photo onto the empty frame");
        return true;
    }

private:
    static constexpr double kDragSeconds = 0.5;
};

}  // namespace

VEL_LEVEL_SOLUTION(1, Level1Solution);
