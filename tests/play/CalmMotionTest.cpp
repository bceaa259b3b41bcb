// Calmer motion as a player meets it: short fades whose two steps still run in order, result marks
// without their bounce, the clapping hand already in place, and the reward pointer still swinging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "play/HudTestSupport.h"
#include "platform/scene/Animator.h"
#include "screens/DisplayOptions.h"

namespace play_test {
namespace {

// Measures fades and result marks by running the HUD in small time steps and sampling clock,
// opacity, scale and position between them. The fade test records when each of the two callbacks
// runs, first with calm motion on and then off. The mark test shows a win or a loss under a given
// choice, follows the mark and the window's card until the mark hides, then compares three
// readings of the hand. In both, the choice is set only after the level has opened, so the opening
// itself runs before it.
class CalmMotionTest : public HudTest {
protected:
    vel::Image& overlay() { return *hud().fadeScreen; }
    /// Fades once and gives when each step ran, in seconds after the call, in the order they ran.
    std::vector<std::pair<std::string, double>> FadeSteps(double runFor) {
        std::vector<std::pair<std::string, double>> steps;
        const double start = engine().time().time;
        // The callbacks write into the local list by reference, so `runFor` has to outlast both
        // steps; one that ran after the return would touch a dead vector.
        auto step = [&steps, start, this](const char* name) {
            return [&steps, name, start, this] { steps.emplace_back(name, engine().time().time - start); };
        };
        hud().FadeScreen(step("action1"), step("action2"));
        Run(runFor);
        return steps;
    }
};

TEST_F(CalmMotionTest, AFadeRunsBothStepsInOrderWithinAFifteenthOfASecondEachAndTheChoiceShowsAtOnce) {
    Open();
    Run(1.2);  // the level's own fade is over
    ASSERT_EQ(hud().fadesRunning(), 0u);
    // One and a half frames, 0.025 s: a step can only run on a frame, so it may come up to 1/60 s
    // after its due time.
    constexpr double kFrame = 1.5 / 60;

    DisplayOptions::SetCalmMotion(true);
    float darkest = 0;
    const double start = engine().time().time;
    std::vector<std::pair<std::string, double>> steps;
    hud().FadeScreen([&] { steps.emplace_back("action1", engine().time().time - start); },
                     [&] { steps.emplace_back("action2", engine().time().time - start); });
    // Half a second in single-frame runs, because the overlay's opacity has to be read between
    // frames; `FadeSteps` runs straight through and would miss the peak.
    for (int i = 0; i < 30; ++i) {
        Run(1.0 / 60);
        if (overlay().gameObject().activeSelf()) darkest = std::max(darkest, overlay().alpha());
    }
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].first, "action1");
    EXPECT_NEAR(steps[0].second, DisplayOptions::kCalmFadeSeconds, kFrame);
    EXPECT_EQ(steps[1].first, "action2");
    // Taken from the first step rather than the start, so two steps fired together would fail.
    EXPECT_NEAR(steps[1].second - steps[0].second, DisplayOptions::kCalmFadeSeconds, kFrame);
    EXPECT_GT(darkest, 0.9f) << "the screen still covers the change at its step";
    EXPECT_FALSE(overlay().gameObject().activeSelf()) << "the overlay is gone once the fade ends";

    // Turned off again, the next fade is the full one.
    DisplayOptions::SetCalmMotion(false);
    auto full = FadeSteps(1.2);
    ASSERT_EQ(full.size(), 2u);
    EXPECT_NEAR(full[0].second, HUDPanelController::kFadeSeconds, kFrame);
    EXPECT_NEAR(full[1].second, 2 * HUDPanelController::kFadeSeconds, kFrame);
    EXPECT_EQ(Errors(), 0u);
}

struct MarkCase {
    const char* name;
    bool calm;
    Result result;
};
// GoogleTest prints the parameter through this; without it the struct is shown as raw bytes,
// pointer included.
void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.name; }

class CalmMarksTest : public CalmMotionTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(CalmMarksTest, MarksAppearWithoutTheirBounceAndTheHandIsAlreadyInPlace) {
    const MarkCase& c = GetParam();
    Open();
    Run(1.2);
    DisplayOptions::SetCalmMotion(c.calm);
    vel::Transform& hand = levels().handClap->transform();
    const vel::Vector3 handDown = hand.position();
    vel::GameObject& mark = *(c.result == Result::True ? levels().success : levels().fail);
    levels().ShowResult(nullptr, c.result);
    ASSERT_TRUE(mark.activeSelf());
    // Read before any frame runs, so it holds only what `ShowResult` did at once.
    const vel::Vector3 handFirst = hand.position();
    // The starting values lie outside the expected scales, so the first sample replaces them.
    float largest = 0, smallest = 10, cardLargest = 0, cardSmallest = 10;
    vel::Transform& card = window().card->transform();
    int frames = 0;
    // Samples before advancing, so the very first appearance counts; the cap of 90 ends the loop
    // if the mark never hides.
    for (; frames < 90 && mark.activeSelf(); ++frames) {
        largest = std::max(largest, mark.transform().localScale().x);
        smallest = std::min(smallest, mark.transform().localScale().x);
        if (window().gameObject().activeInHierarchy()) {
            cardLargest = std::max(cardLargest, card.localScale().x);
            cardSmallest = std::min(cardSmallest, card.localScale().x);
        }
        Run(1.0 / 60);
    }
    ASSERT_TRUE(window().gameObject().activeInHierarchy()) << "the result opened the window";
    EXPECT_FALSE(mark.activeSelf()) << "either clip ends by hiding its mark";
    if (c.result == Result::True) {
        // The reward pointer is the game of the window: it swings under either choice.
        vel::Transform& arrow = window().arrow->transform();
        const float before = arrow.localEulerAngles().z;
        Run(0.3);
        // Angles jump by a full turn at zero: from 359 to 1 the raw difference is 358 for a move
        // of 2 degrees, hence the wrap.
        EXPECT_GT(std::abs(EndGameWindow::WrapAngle(arrow.localEulerAngles().z - before)), 5) << "the pointer swings";
    }
    EXPECT_NEAR(frames, 60, 2) << "the mark stays as long as the full appearance";
    const vel::Vector3 handLast = hand.position();
    if (c.calm) {
        // Largest and smallest both equal to 1 means the scale never left 1 in any sample.
        EXPECT_FLOAT_EQ(largest, 1) << "no overshoot";
        EXPECT_FLOAT_EQ(smallest, 1) << "no growing from small";
        EXPECT_FLOAT_EQ(cardLargest, 1) << "the window's card opens at its size";
        EXPECT_FLOAT_EQ(cardSmallest, 1);
    } else {
        EXPECT_GT(largest, 1.1f) << "the full appearance bounces";
        EXPECT_LT(smallest, 0.5f);
        EXPECT_GT(cardLargest, 1.01f) << "the full card overshoots as it scales in";
        EXPECT_LT(cardSmallest, 0.9f);
    }
    if (c.result == Result::True) {
        EXPECT_GT((handLast - handDown).Magnitude(), 1) << "the hand comes up for the clap";
        // Calm: the first reading already equals the last. Full: the first still equals the
        // resting place, so the movement came later.
        if (c.calm) EXPECT_LT((handLast - handFirst).Magnitude(), 1e-3f) << "in place from the first frame";
        else EXPECT_LT((handFirst - handDown).Magnitude(), 1e-3f) << "the full hand slides up";
    } else {
        EXPECT_LT((handLast - handDown).Magnitude(), 1e-3f) << "no hand after a loss";
    }
    EXPECT_EQ(Errors(), 0u);
}

// The names become test name suffixes, so they must be unique and keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CalmMarksTest,
                         ::testing::Values(MarkCase{"calm_win", true, Result::True},
                                           MarkCase{"calm_loss", true, Result::False},
                                           MarkCase{"full_win", false, Result::True}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play_test
