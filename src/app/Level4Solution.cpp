// Level 4, the pipes: a line from each hot end to the other and from each cold end to the other,
// the colours in either order and each line from either end, as different players draw them.
#include <string>
#include <utility>

#include "app/LevelSolution.h"
#include "frame/RandNumber.h"

namespace {

class Level4Solution : public LevelSolution {
public:
    Level4Solution() {
        if (RandNumber::Random(0, 2) == 1) std::swap(pairs_[0], pairs_[1]);
        for (auto& pair : pairs_)
            if (RandNumber::Random(0, 2) == 1) std::swap(pair.first, pair.second);
    }
    bool Step(BotView& bot) override {
        const auto& [from, to] = pairs_[next_ % 2];
        bot.Play(Gestures::Drag(bot.LevelPoint(kPipes + from), bot.LevelPoint(kPipes + to), 0.5),
                 "draw a pipe from " + from + " to " + to);
        return ++next_ >= 2;
    }

private:
    inline static const std::string kPipes = "GameScreen/mainPlay/";
    std::pair<std::string, std::string> pairs_[2] = {{"red1", "red2"}, {"blue1", "blue2"}};
    int next_ = 0;
};

}  // namespace

VEL_LEVEL_SOLUTION(4, Level4Solution);
