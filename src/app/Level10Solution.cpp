// Level 10: one stroke across the pot's column, a pot's height under it and well over the
// couple's heads, drawn left to right at a person's pace.
#include "app/LevelSolution.h"
#include "platform/core/Transform.h"

namespace {

constexpr float kPixelsPerUnit = 64;
constexpr float kBelowThePot = 4.0f * kPixelsPerUnit;  // the pot sits on the rail, the heads far below
constexpr float kHalfWidth = 1.8f * kPixelsPerUnit;

class Level10Solution : public LevelSolution {
public:
    bool Step(BotView& bot) override {
        vel::Transform* pot = bot.LevelObject("GameScreen/Pots");
        if (!pot) return true;
        vel::Vector2 at = bot.ScreenOf(*pot);
        float y = at.y - kBelowThePot;
        bot.Play(Gestures::Polyline({{at.x - kHalfWidth, y + 10}, {at.x, y}, {at.x + kHalfWidth, y + 6}}, 0.8),
                 "draw a line under the pot");
        return true;
    }
};

}  // namespace

VEL_LEVEL_SOLUTION(10, Level10Solution);
