// In the rival, the photographer, the pots, the key and the dress levels, a finger that comes down
// on the HUD belongs to the HUD: dragged on over the level's piece and let go on its goal, it takes
// nothing, rubs nothing, draws nothing and chooses nothing, while the same gesture begun in the
// level does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "levels/Level10Controller.h"
#include "levels/Level11Controller.h"
#include "levels/Level12Controller.h"
#include "levels/Level8Controller.h"
#include "levels/Level9Controller.h"
#include "levels/Line.h"
#include "levels/LinesDrawer.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/DestructibleSprite.h"
#include "play/PlayHarness.h"

namespace play_test {
namespace {

struct PressCase {
    int level;
    /// Where the finger goes after the HUD: over the level's piece, then onto its goal.
    std::function<std::vector<ScreenPoint>(PlayHarness& h)> path;
    /// What the gesture would change, written out: where the piece is, what is rubbed, drawn or shown.
    std::function<std::string(PlayHarness& h)> state;
    /// A piece taken on the press: the player may leave it under the HUD's button and press there.
    bool takenOnPress = false;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << "level " << c.level; }

std::string Place(const vel::Transform& t) {
    vel::Vector3 p = t.position();
    return fmt::format("{} at ({:.3f}, {:.3f}, {:.3f})", t.parent() ? t.parent()->gameObject().name() : "", p.x, p.y, p.z);
}

int Strokes(PlayHarness& h) {
    int n = 0;
    for (vel::Transform* child : h.Controller<Level10Controller>().lineDrawner->transform().children())
        if (!child->gameObject().IsDestroyed() && child->gameObject().GetComponent<Line>()) ++n;
    return n;
}

class HudPressLaterLevelsTest : public PlayHarness, public ::testing::WithParamInterface<PressCase> {};

TEST_P(HudPressLaterLevelsTest, AGestureThatBeganOnTheHudDoesNothingInTheLevel) {
    const PressCase& c = GetParam();
    StartAtLevel(c.level);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 25));
    RunSeconds(1.5);  // the pieces settle: the spider hangs still, the dresses take touches
    const std::string before = c.state(*this);
    std::vector<ScreenPoint> level = c.path(*this);

    std::vector<ScreenPoint> fromHud{HudPoint("Hint")};
    fromHud.insert(fromHud.end(), level.begin(), level.end());
    Perform(Gestures::Polyline(fromHud, 1.0));
    RunSeconds(0.5);
    EXPECT_TRUE(Playable());
    EXPECT_EQ(c.state(*this), before) << "the press was meant for the HUD";

    if (!c.takenOnPress) {
        // The same gesture begun in the level is the level's.
        Perform(Gestures::Polyline(level, 1.0));
        RunSeconds(0.3);
        EXPECT_NE(c.state(*this), before);
        return;
    }
    // Dragged in the level, the piece goes under the HUD's button; a press on the button there
    // still belongs to the HUD and leaves the piece where it lies.
    Perform(Gestures::Polyline({level.front(), HudPoint("Hint")}, 1.0));
    RunSeconds(0.3);
    const std::string underHud = c.state(*this);
    EXPECT_NE(underHud, before);
    Perform(Gestures::Polyline({HudPoint("Hint"), level.back()}, 1.0));
    RunSeconds(0.3);
    EXPECT_TRUE(Playable());
    EXPECT_EQ(c.state(*this), underHud);
}

INSTANTIATE_TEST_SUITE_P(
    RivalPhotographerPotsKeyDress, HudPressLaterLevelsTest,
    ::testing::Values(
        PressCase{8,
                  [](PlayHarness& h) {
                      vel::Vector3 face = h.LevelObject("GameScreen/girlCharacter/Girl").position() + vel::Vector3{0, 3.2f, 0};
                      return std::vector<ScreenPoint>{h.LevelPoint("GameScreen/spiderWeb/spider"), h.ScreenOfWorld(face)};
                  },
                  [](PlayHarness& h) {
                      auto& c = h.Controller<Level8Controller>();
                      return fmt::format("spider {}, held {}", Place(c.spider->transform()), c.isPressed);
                  },
                  true},
        PressCase{9,
                  [](PlayHarness& h) {
                      ScreenPoint c = h.LevelPoint("GameScreen/Bush");
                      return std::vector<ScreenPoint>{c + ScreenPoint{-120, 80}, c + ScreenPoint{120, 40}, c + ScreenPoint{-120, 0},
                                                      c + ScreenPoint{120, -40}, c + ScreenPoint{-120, -80}};
                  },
                  [](PlayHarness& h) {
                      return fmt::format("bush left {:.4f}, rustling {}",
                                         h.Controller<Level9Controller>().destructible->RemainingAlphaRatio(),
                                         PlayHarness::Sounding("Rustle"));
                  }},
        PressCase{10,
                  [](PlayHarness& h) {
                      vel::Vector3 pot = h.Controller<Level10Controller>().pots->transform().position();
                      return std::vector<ScreenPoint>{h.ScreenOfWorld({pot.x - 1.8f, 2.2f, 0}), h.ScreenOfWorld({pot.x, 2.0f, 0}),
                                                      h.ScreenOfWorld({pot.x + 1.8f, 2.3f, 0})};
                  },
                  [](PlayHarness& h) {
                      return fmt::format("strokes {}, pot held {}", Strokes(h),
                                         h.Controller<Level10Controller>().pots->isKinematic());
                  }},
        PressCase{11,
                  [](PlayHarness& h) {
                      return std::vector<ScreenPoint>{h.LevelPoint("GameScreen/Carpet"), h.ScreenOfWorld({2.6f, -8.4f, 0})};
                  },
                  [](PlayHarness& h) {
                      auto& c = h.Controller<Level11Controller>();
                      return fmt::format("carpet {}, held {}, key {}", Place(c.carpet->transform()), c.isPressed,
                                         c.key->activeSelf());
                  },
                  true},
        PressCase{12,
                  [](PlayHarness& h) {
                      ScreenPoint dress = h.ScreenOf(h.Controller<Level12Controller>().leafDressButton->transform());
                      return std::vector<ScreenPoint>{dress + ScreenPoint{0, 40}, dress};
                  },
                  [](PlayHarness& h) {
                      auto& c = h.Controller<Level12Controller>();
                      return fmt::format("dialog {}, dresses {} {}", c.confirmDialog->activeSelf(), c.leafDressButton->activeSelf(),
                                         c.sexyDressButton->activeSelf());
                  }}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace play_test
