// Level 7: the partner choice. The bot takes the other boy from the one chosen on the last pass
// (the stored choice), so that a long run shows both endings; the rich boy is paid with a video
// from the ad network, waited for while his badge is dimmed; when none comes, or it does not pay,
// the bot settles for the modest boy.
#include "app/LevelSolution.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace {

constexpr double kVideoWaitSeconds = 20;

class Level7Solution : public LevelSolution {
public:
    Level7Solution() : giau_(vel::PlayerPrefs::GetInt("Selected_Boy", 1) == 0) {}

    bool Step(BotView& bot) override {
        if (giau_ && asked_) {
            // Still open after the video: it failed or was skipped, and the choice is open again.
            vel::Log::Info("autoplay: the rich boy's video did not pay: the modest one instead");
            giau_ = false;
        }
        if (giau_) {
            if (bot.VideoReady()) {
                asked_ = true;
                bot.Play(Gestures::Tap(bot.LevelPoint("GameScreen/BoyGiauButton")), "tap the rich boy's badge (a video)");
                return true;
            }
            if (waitingSince_ < 0) waitingSince_ = bot.Now();
            if (bot.Now() - waitingSince_ < kVideoWaitSeconds) return false;
            vel::Log::Info("autoplay: no video came for the rich boy: the modest one instead");
            giau_ = false;
        }
        vel::Transform* dialog = bot.LevelObject("GameScreen/BoyNgheoConfirmDialog");
        if (dialog && dialog->gameObject().activeInHierarchy()) {
            bot.Play(Gestures::Tap(bot.LevelPoint("GameScreen/BoyNgheoConfirmDialog/OK")), "confirm the modest boy");
            return true;
        }
        bot.Play(Gestures::Tap(bot.LevelPoint("GameScreen/BoyNgheoButton")), "tap the modest boy's badge");
        return false;
    }

private:
    bool giau_;
    bool asked_ = false;
    double waitingSince_ = -1;
};

}  // namespace

VEL_LEVEL_SOLUTION(7, Level7Solution);
