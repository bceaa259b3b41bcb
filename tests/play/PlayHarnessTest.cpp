// The harness's gestures, as a component on the scene sees them frame by frame: a bot or a level
// test that aims wrong or plays at the wrong pace would test nothing.
#include <gtest/gtest.h>

#include "play/PlayHarness.h"
#include "platform/core/Registry.h"

namespace play_test {
namespace {

// Records the pointer as a scene component meets it, one entry per frame with a press, hold or
// release. The tests attach it before a gesture, let the harness play the gesture to its end, then
// read the entries for pace and aim.
struct PointerLog : vel::Component {
    struct Frame {
        bool down, held, up;
        vel::Vector2 at;
    };
    std::vector<Frame> frames;
    void Update() override {
        vel::Input& in = vel::Input::current();
        vel::Vector3 p = in.mousePosition();
        // Idle frames are skipped, so the extra frame the harness steps after a gesture adds no
        // entry and the count runs from press to release.
        if (in.GetMouseButtonDown() || in.GetMouseButton() || in.GetMouseButtonUp())
            frames.push_back({in.GetMouseButtonDown(), in.GetMouseButton(), in.GetMouseButtonUp(), {p.x, p.y}});
    }
};

class PlayHarnessTest : public PlayHarness {
protected:
    PointerLog& Log() { return engine().CreateObject("Log").AddComponent<PointerLog>(); }
};

TEST_F(PlayHarnessTest, GesturesPlayAtAPersonsPaceAndEndWhereAimed) {
    struct Case {
        const char* name;
        std::function<void(PlayHarness&)> gesture;
        // A tap takes 2; a timed gesture fits 60 frames a second plus 2, so half a second gives 30
        // + 2 = 32.
        int heldFrames;  // frames from the press to the release, both included
        vel::Vector2 first, last;
    };
    // The rub's 4 rows are 300 / 4 = 75 high: it starts mid top row, at 400 - 37.5 = 362.5, and
    // ends mid bottom row, at 137.5. An even number of strokes brings it back to x = 100.
    const std::vector<Case> cases = {
        {"tap", [](PlayHarness& h) { h.Tap({100, 200}); }, 2, {100, 200}, {100, 200}},
        {"drag half a second", [](PlayHarness& h) { h.Drag({100, 200}, {400, 800}, 0.5); }, 32, {100, 200}, {400, 800}},
        {"polyline", [](PlayHarness& h) { h.DrawLine({{0, 0}, {300, 0}, {300, 300}}, 1); }, 62, {0, 0}, {300, 300}},
        {"rub two seconds", [](PlayHarness& h) { h.Rub({100, 100, 400, 300}, 2, 4); }, 122, {100, 362.5f}, {100, 137.5f}},
    };
    for (const Case& c : cases) {
        // A new log per case keeps earlier gestures out of the count and out of front().
        PointerLog& log = Log();
        c.gesture(*this);
        ASSERT_FALSE(log.frames.empty()) << c.name;
        EXPECT_TRUE(log.frames.front().down) << c.name;
        EXPECT_TRUE(log.frames.back().up) << c.name;
        EXPECT_EQ(static_cast<int>(log.frames.size()), c.heldFrames) << c.name;
        EXPECT_NEAR(log.frames.front().at.x, c.first.x, 0.01) << c.name;
        EXPECT_NEAR(log.frames.front().at.y, c.first.y, 0.01) << c.name;
        EXPECT_NEAR(log.frames.back().at.x, c.last.x, 0.01) << c.name;
        EXPECT_NEAR(log.frames.back().at.y, c.last.y, 0.01) << c.name;
        engine().Destroy(&log.gameObject());
        engine().Tick();
    }
}

TEST_F(PlayHarnessTest, ARubReachesEveryRowOfItsArea) {
    PointerLog& log = Log();
    vel::Rect area{100, 100, 400, 300};
    Rub(area, 2, 5);
    std::set<int> rows;
    for (const auto& f : log.frames) {
        EXPECT_TRUE(area.Contains(f.at)) << f.at.x << "," << f.at.y;
        // Rows are 300 / 5 = 60 high, so y = 130 gives row 0 and y = 370 row 4; the set merges
        // repeats.
        rows.insert(static_cast<int>((f.at.y - area.y) / (area.height / 5)));
    }
    EXPECT_EQ(rows.size(), 5u);
}

}  // namespace
}  // namespace play_test
