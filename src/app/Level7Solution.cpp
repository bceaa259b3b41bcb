// Level 7: the partner choice. The bot takes the other boy from the one chosen on the last pass
// (the stored choice), so that a long run shows both endings; the rich boy is paid with a video
// from the ad network, and when none comes the bot settles for the modest boy.
#include "app/LevelSolution.h"
#include "platform/app/PlayerPrefs.h"

namespace {

constexpr int kVideoTries = 3;

class Level7Solution : public LevelSolution {
public:
    Level7Solution() : giau_(vel::PlayerPrefs::GetInt("Selected_Boy", 1) == 0) {}

    bool Step(BotView& bot) override {
        if (giau_ && tries_ < kVideoTries) {
            ++tries_;
            bot.Play(Gestures::Tap(bot.LevelPoint("GameScreen/BoyGiauButton")), "tap the rich boy's badge (a video)");
            return true;  // asked again while the level stays open: no video came
        }
        if (!dialogOpen_) {
            dialogOpen_ = true;
            bot.Play(Gestures::Tap(bot.LevelPoint("GameScreen/BoyNgheoButton")), "tap the modest boy's badge");
            return false;
        }
        bot.Play(Gestures::Tap(bot.LevelPoint("GameScreen/BoyNgheoConfirmDialog/OK")), "confirm the modest boy");
        return true;
    }

private:
    bool giau_;
    int tries_ = 0;
    bool dialogOpen_ = false;
};

}  // namespace

VEL_LEVEL_SOLUTION(7, Level7Solution);
