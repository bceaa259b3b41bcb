// The screen fade the levels use: its timing, overlapping fades, the overlay taking the pointer,
// and a level torn down during its own first fade.
#include <gtest/gtest.h>

#include <vector>

#include "frame/LevelBaseController.h"
#include "levels/DragObject2.h"
#include "platform/core/Registry.h"
#include "play/HudTestSupport.h"
#include "util/BoundAction.h"

// A fixture level that fades at its start and, at black, brings the heroine on stage, as the
// game's levels do.
class FadeAtStartLevel : public LevelBaseController {
public:
    static inline int atBlack = 0, faded = 0;
    void Start() override {
        LevelManager& levels = LevelManager::Instance();
        levels.uiPanelControl->FadeScreen(BoundAction::To(*this, [this] { OnStage(); }),
                                          BoundAction::To(*this, [] { ++faded; }));
    }
    void OnStage() {
        ++atBlack;
        MCController* heroine = LevelManager::Instance().mcController.get();
        heroine->transform().SetParent(transform().Find("Stage"), false);
        heroine->transform().set_localPosition({0, 0, 0});
    }
};
VEL_REGISTER_COMPONENT(FadeAtStartLevel);

namespace play_test {
namespace {

class HudFadeTest : public HudTest {
protected:
    HudFadeTest() {
        FadeAtStartLevel::atBlack = FadeAtStartLevel::faded = 0;
        engine().AddAssetRoot(FixtureRoot() / "fading");
    }
    vel::Image& overlay() { return *hud().fadeScreen; }
};

TEST_F(HudFadeTest, EachFadeRunsItsActionsOnItsOwnTimeAndTheOverlayWaitsForTheLast) {
    Open();
    Run(1.2);  // the level's own fade is over
    ASSERT_EQ(hud().fadesRunning(), 0u);
    ASSERT_FALSE(overlay().gameObject().activeSelf());

    std::vector<std::string> order;
    auto mark = [&order, this](const char* what) {
        return [&order, what, this] { order.push_back(std::string(what) + "@" + std::to_string(engine().time().time)); };
    };
    double start = engine().time().time;
    hud().FadeScreen(mark("a1"), mark("a2"));
    Run(0.3);
    hud().FadeScreen(mark("b1"), nullptr);  // a second fade while the first is still going dark
    Run(0.1);
    EXPECT_NEAR(overlay().alpha(), 0.3f, 0.15f) << "the overlay follows the latest fade";
    auto at = [&](const char* what) {
        for (const std::string& entry : order)
            if (entry.rfind(what, 0) == 0) return std::stod(entry.substr(entry.find('@') + 1)) - start;
        return -1.0;
    };
    Run(0.2);
    EXPECT_NEAR(at("a1"), 0.5, 1.5 / 60);
    Run(0.5);
    EXPECT_NEAR(at("a2"), 1.0, 1.5 / 60);
    EXPECT_NEAR(at("b1"), 0.8, 1.5 / 60);
    EXPECT_TRUE(overlay().gameObject().activeSelf()) << "the later fade is still running";
    EXPECT_GT(overlay().alpha(), 0.05f);
    Run(0.35);
    EXPECT_FALSE(overlay().gameObject().activeSelf());
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(HudFadeTest, TheOverlayTakesThePointerWhileItShows) {
    Open();
    Run(1.2);
    std::int64_t coins = Coins();
    hud().FadeScreen(nullptr, nullptr);
    Run(0.2);
    Tap("Video");  // under the overlay: no click, no video
    Run(kVideo);
    EXPECT_EQ(Coins(), coins);
    EXPECT_TRUE(Events("button_click_shop_watch_ads_button").empty());
}

TEST_F(HudFadeTest, ARetryDuringTheFirstFadeNeverRunsTheOldLevelsStepAndTheHeroineLives) {
    Open();  // the level is fading in
    ASSERT_EQ(FadeAtStartLevel::atBlack, 0);
    vel::GameObject* first = levels().currentLevel.get();
    hud().ResetLevel();
    Run(1.5);
    EXPECT_EQ(FadeAtStartLevel::atBlack, 1) << "only the new level's fade reaches black";
    EXPECT_EQ(FadeAtStartLevel::faded, 1);
    ASSERT_NE(levels().currentLevel.get(), first);
    MCController* heroine = levels().mcController.get();
    ASSERT_NE(heroine, nullptr);
    EXPECT_EQ(heroine->transform().parent(), levels().currentLevel->transform().Find("Stage"));
    EXPECT_FALSE(overlay().gameObject().activeSelf());
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(HudFadeTest, APressDragThatBeginsOnTheHintButtonMovesNoDraggedObject) {
    Open();
    Run(1.2);
    vel::GameObject& box = engine().CreateObject("Box");
    box.AddComponent<DragObject2>();
    box.transform().set_position({0, 0, 0});
    auto drag = [&](vel::Vector2 from) {
        auto script = std::make_shared<vel::ScriptedInput>();
        script->Drag(from, {from.x - 200, from.y - 300}, 10);
        engine().input().Play(script);
        Run(0.3);
    };
    drag(CentreOf(Part("Hint")));
    EXPECT_NEAR(box.transform().position().x, 0, 1e-4);
    EXPECT_NEAR(box.transform().position().y, 0, 1e-4);
    drag({300, 700});  // the same drag on the level moves it
    EXPECT_LT(box.transform().position().x, -1);
    EXPECT_LT(box.transform().position().y, -1);
}

}  // namespace
}  // namespace play_test
