// Level 12: the dress changes between passes of the story: the leaf dress (through its dialog)
// when the last pass wore the red one or there was none, else the red dress for a video.
#include "app/LevelSolution.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {

class Level12Solution : public LevelSolution {
public:
    bool Step(BotView& bot) override {
        if (step_ == 0) leaf_ = vel::PlayerPrefs::GetInt("Selected_Dress", 1) != 0;
        if (!leaf_) {
            bot.Play(Gestures::Tap(bot.LevelPoint("GameScene_1/RedDress")), "tap the red dress (a video)");
            return true;  // without a video ready the level stays open and this is tried again
        }
        vel::Transform* dialog = bot.LevelObject("GameScene_1/ConfirmDialog");
        if (dialog && dialog->gameObject().activeInHierarchy()) {
            bot.Play(Gestures::Tap(bot.LevelPoint("GameScene_1/ConfirmDialog/Confirm")), "confirm the leaf dress");
            step_ = 0;
            return true;
        }
        bot.Play(Gestures::Tap(bot.LevelPoint("GameScene_1/LeafDress")), "tap the leaf dress");
        ++step_;
        return false;
    }

private:
    int step_ = 0;
    bool leaf_ = true;
};

}  // namespace

VEL_LEVEL_SOLUTION(12, Level12Solution);
