// Level 12: the dress changes between passes of the story: the leaf dress (through its dialog)
// when the last pass wore the red one or there was none, else the red dress for a video, waited
// for while its badge is dimmed; a video that does not come or does not pay means the leaf dress.
#include "app/LevelSolution.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace {

constexpr double kVideoWaitSeconds = 20;

class Level12Solution : public LevelSolution {
public:
    Level12Solution() : leaf_(vel::PlayerPrefs::GetInt("Selected_Dress", 1) != 0) {}

    bool Step(BotView& bot) override {
        const bool dialogShown = Shown(bot, "GameScene_1/ConfirmDialog");
        // Both dresses gone and no dialog: she wears one and the scene plays on.
        if (!dialogShown && !Shown(bot, "GameScene_1/LeafDress") && !Shown(bot, "GameScene_1/RedDress")) return true;
        if (!leaf_ && asked_) {
            vel::Log::Info("autoplay: the red dress's video did not pay: the leaf dress instead");
            leaf_ = true;
        }
        if (!leaf_) {
            if (bot.VideoReady()) {
                asked_ = true;
                bot.Play(Gestures::Tap(bot.LevelPoint("GameScene_1/RedDress")), "tap the red dress (a video)");
                return true;
            }
            if (waitingSince_ < 0) waitingSince_ = bot.Now();
            if (bot.Now() - waitingSince_ < kVideoWaitSeconds) return false;
            vel::Log::Info("autoplay: no video came for the red dress: the leaf dress instead");
            leaf_ = true;
        }
        if (dialogShown) {
            bot.Play(Gestures::Tap(bot.LevelPoint("GameScene_1/ConfirmDialog/Confirm")), "confirm the leaf dress");
            return true;
        }
        bot.Play(Gestures::Tap(bot.LevelPoint("GameScene_1/LeafDress")), "tap the leaf dress");
        return false;
    }

private:
    static bool Shown(BotView& bot, std::string_view path) {
        vel::Transform* object = bot.LevelObject(path);
        return object && object->gameObject().activeInHierarchy();
    }
    bool leaf_;
    bool asked_ = false;
    double waitingSince_ = -1;
};

}  // namespace

VEL_LEVEL_SOLUTION(12, Level12Solution);
