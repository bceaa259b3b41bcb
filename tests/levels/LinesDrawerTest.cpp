/*
 * Draws strokes with scripted finger gestures and checks which points are kept, when strokes end
 * or vanish, how they fall and where they appear on screen. A gesture is a list of Steps in world
 * units, one per frame, which Play converts to pointer input and ticks through. NewDrawer gives
 * each gesture a fresh drawer and zeroed callback counters, and Strokes then collects the lines
 * left under that drawer. Line itself is also tested without a drawer, by offering it points
 * directly.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "levels/Line.h"
#include "levels/LinesDrawer.h"
#include "platform/assets/Template.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/Camera.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/SceneScreenshot.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "support/EngineFixture.h"

namespace {

using vel::Vector2;
using vel::Vector3;

constexpr int kCantDrawOver = 8;
constexpr const char* kStroke = "Prefabs/Common/Line";

/// The default camera: 64 pixels a world unit, the world origin at the screen's centre.
Vector2 Screen(Vector2 world) { return {360 + world.x * 64, 640 + world.y * 64}; }

/// One frame of a gesture, in world units.
struct Step {
    // OpenModal is not pointer input: Play waits a frame in the script and shows the window
    // itself. Release and Wait leave `at` unread.
    enum Kind { Press, Move, Release, Wait, OpenModal } kind;
    Vector2 at{};
};
Step P(float x, float y) { return {Step::Press, {x, y}}; }
Step M(float x, float y) { return {Step::Move, {x, y}}; }
Step R() { return {Step::Release}; }
Step W() { return {Step::Wait}; }
Step Modal() { return {Step::OpenModal}; }

class LinesDrawerTest : public vel::test::EngineTest {
protected:
    LinesDrawerTest() {
        // An obstacle: a 1 x 1 box around (2, 0).
        vel::GameObject& wall = engine().CreateObject("Wall");
        // The obstacle is recognised by its layer, which has to be the one NewDrawer puts in the
        // drawer's mask.
        wall.set_layer(kCantDrawOver);
        wall.transform().set_position({2, 0, 0});
        wall.AddComponent<vel::BoxCollider2D>().set_size({1, 1});
        // A widget of the interface around world (-3, 5), and a modal window that starts hidden.
        vel::GameObject& hud = engine().CreateObject("Hud");
        hud.AddComponent<vel::Canvas>();
        vel::GameObject& button = engine().CreateObject("Hint", &hud.transform());
        // At 64 pixels a unit, 128 pixels are 2 units, so the widget reaches from y = 4 to y = 6.
        // A press at (-3, 5) hits it, while moves to y = 3 and y = 1 are clear of it.
        button.AddComponent<vel::UiRect>().Place({0, 0}, Screen({-3, 5}), {128, 128});
        button.AddComponent<vel::Image>();
        modal_ = &engine().CreateObject("Window");
        vel::Canvas& canvas = modal_->AddComponent<vel::Canvas>();
        canvas.modal = true;
        canvas.sortingOrder = 10;
        modal_->SetActive(false);
    }

    LinesDrawer& NewDrawer(float minDistance = 0.1f, bool useRigidBody = false, float mass = 1) {
        // Strokes are children of the drawer, so destroying it also removes those of the previous
        // case. The window is hidden again because an earlier gesture may have opened it.
        if (drawerObject_) engine().Destroy(drawerObject_);
        modal_->SetActive(false);
        drawerObject_ = &engine().CreateObject("Drawer");
        auto& d = drawerObject_->AddComponent<LinesDrawer>();
        d.linePrefab = {kStroke};
        // The field is a bit mask, not an index: layer 8 becomes 1 << 8 = 256.
        d.cantDrawOverLayer = 1 << kCantDrawOver;
        d.linePointsMinDistance = minDistance;
        d.lineWidth = 0.2f;
        d.useRigidBody = useRigidBody;
        d.mass = mass;
        d.lineColor = vel::ColorGradient::TwoColor(vel::Color::black(), vel::Color::black());
        starts_ = ends_ = 0;
        d.SetDrawCallback([this] { ++starts_; }, [this] { ++ends_; });
        // Runs after all settings are in place, so the drawer starts with them.
        engine().RunFrames(1);  // the drawer starts
        return d;
    }

    void Play(const std::vector<Step>& steps) {
        auto script = std::make_shared<vel::ScriptedInput>();
        for (const Step& s : steps) {
            switch (s.kind) {
                case Step::Press: script->Press(Screen(s.at)); break;
                case Step::Move: script->Move(Screen(s.at)); break;
                case Step::Release: script->Release(); break;
                case Step::Wait:
                // Takes up one frame of the script, which keeps script entries and steps in line
                // for the loop below.
                case Step::OpenModal: script->Wait(1); break;
            }
        }
        engine().input().Play(script);
        for (const Step& s : steps) {
            // Opened before the tick that plays this step, so the drawer meets the window on that
            // very frame.
            if (s.kind == Step::OpenModal) modal_->SetActive(true);
            engine().Tick();
        }
        // One frame beyond the gesture, for whatever the last step set off to finish.
        engine().Tick();
    }

    /// The strokes left in the scene, oldest first.
    std::vector<Line*> Strokes() const {
        std::vector<Line*> out;
        // A destroyed stroke can still be listed among the children, so it is skipped. The order
        // of the children gives the order of drawing.
        for (vel::Transform* child : drawerObject_->transform().children())
            if (!child->gameObject().IsDestroyed())
                if (auto* line = child->gameObject().GetComponent<Line>()) out.push_back(line);
        return out;
    }

    int starts_ = 0, ends_ = 0;
    vel::GameObject* drawerObject_ = nullptr;
    vel::GameObject* modal_ = nullptr;
};

TEST_F(LinesDrawerTest, GesturesMakeStrokesAsThePlayerDrewThem) {
    struct Case {
        const char* name;
        float minDistance;
        std::vector<Step> gesture;
        std::vector<Vector2> points;  // of the one stroke left; empty: no stroke is left
        int starts, ends;
    };
    // `starts` counts frames of drawing rather than strokes: a press and five waits make 6. `ends`
    // counts only strokes that were kept, so a lone point gives 0. With a minimum of 0.25, the
    // drag from -3 keeps -2.7 (0.3 away), drops -2.6 (0.1 further) and keeps -2.3 (0.4 further),
    // yet all six frames call start.
    const Case cases[] = {
        {"a tap without movement", 0.1f, {P(0, 0), R()}, {}, 1, 0},
        {"a finger at rest with no minimum distance", 0, {P(0, 0), W(), W(), W(), W(), W(), R()}, {}, 6, 0},
        {"a straight drag", 0.1f, {P(-3, 0), M(-2.5f, 0), M(-2, 0), M(-1.5f, 0), R()},
         {{-3, 0}, {-2.5f, 0}, {-2, 0}, {-1.5f, 0}}, 4, 1},
        {"close points dropped, start called anyway", 0.25f,
         {P(-3, 0), M(-2.9f, 0), M(-2.8f, 0), M(-2.7f, 0), M(-2.6f, 0), M(-2.3f, 0), R()},
         {{-3, 0}, {-2.7f, 0}, {-2.3f, 0}}, 6, 1},
        {"started on an obstacle, then moved off it", 0.1f, {P(2, 0), M(0, 0), M(-1, 0), R()}, {}, 0, 0},
        {"drawn into an obstacle and on past it", 0.1f,
         {P(0, 0), M(0.5f, 0), M(1, 0), M(2, 0), M(3, 0), M(4, 0), R()}, {{0, 0}, {0.5f, 0}, {1, 0}}, 3, 1},
        {"one point, then into an obstacle", 0.1f, {P(1, 0), M(2, 0), M(3, 0), R()}, {}, 1, 0},
        {"pressed on the interface", 0.1f, {P(-3, 5), M(-3, 3), M(-3, 1), R()}, {}, 0, 0},
        {"a modal window opens mid-stroke", 0.1f, {P(-3, 0), M(-2, 0), Modal(), M(-1, 0), R()},
         {{-3, 0}, {-2, 0}}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The drawer is replaced for every case, so strokes and counts cannot carry over.
        LinesDrawer& drawer = NewDrawer(c.minDistance);
        Play(c.gesture);
        EXPECT_EQ(drawer.CurrentLine(), nullptr);
        EXPECT_EQ(starts_, c.starts);
        EXPECT_EQ(ends_, c.ends);
        std::vector<Line*> strokes = Strokes();
        if (c.points.empty()) {
            EXPECT_TRUE(strokes.empty());
            continue;
        }
        ASSERT_EQ(strokes.size(), 1u);
        const Line& line = *strokes[0];
        // Must stop the test on a mismatch, because the loop below indexes the line's points by
        // the expected count.
        ASSERT_EQ(line.pointsCount, static_cast<int>(c.points.size()));
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(line.points[i].x, c.points[i].x, 1e-4f) << "point " << i;
            EXPECT_NEAR(line.points[i].y, c.points[i].y, 1e-4f) << "point " << i;
        }
        // Every kept point has its own circle collider, so dropped points must leave none behind.
        EXPECT_EQ(line.gameObject().GetComponents<vel::CircleCollider2D>().size(), c.points.size());
        EXPECT_TRUE(line.rigidBody->isKinematic());
    }
}

TEST_F(LinesDrawerTest, PointAcceptanceKeepsTheExactDistanceAndNeverLetsPointsCoincide) {
    struct Case {
        const char* name;
        float minDistance;
        std::vector<Vector2> offered;
        int accepted;
    };
    // 0.25 and 0.5 are exact in binary, so the row for the exact distance really tests equality.
    // In the row measured from the last accepted point, 0.2 is dropped, 0.3 is kept and 0.4 is
    // only 0.1 from it, which makes 2. With no minimum, 0.005 is still refused and 0.01 accepted;
    // a negative minimum behaves the same way.
    const Case cases[] = {
        {"the first point always", 5, {{1, 1}}, 1},
        {"exactly the distance is kept", 0.25f, {{0, 0}, {0.25f, 0}, {0.5f, 0}}, 3},
        {"just under it is dropped", 0.25f, {{0, 0}, {0.2499f, 0}, {0, 0.24f}}, 1},
        {"measured from the last accepted point", 0.25f, {{0, 0}, {0.2f, 0}, {0.3f, 0}, {0.4f, 0}}, 2},
        {"no minimum still keeps points apart", 0, {{0, 0}, {0, 0}, {0.005f, 0}, {0.01f, 0}}, 2},
        {"a negative minimum is the floor", -1, {{0, 0}, {0, 0}, {0.02f, 0}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vel::GameObject* object = vel::Instantiate(std::string_view(kStroke));
        ASSERT_NE(object, nullptr);
        Line& line = *object->GetComponent<Line>();
        // Set before any point is added, so the colliders made for the points take it. Their
        // radius is half the width: 0.3 gives 0.15.
        line.SetLineWidth(0.3f);
        line.SetPointsMinDistance(c.minDistance);
        EXPECT_FALSE(line.edgeCollider->enabled()) << "no edge chain before two points";
        for (Vector2 p : c.offered) line.AddPoint(p);
        EXPECT_EQ(line.pointsCount, c.accepted);
        EXPECT_EQ(line.lineRenderer->positionCount(), c.accepted);
        auto circles = object->GetComponents<vel::CircleCollider2D>();
        ASSERT_EQ(circles.size(), static_cast<std::size_t>(c.accepted));
        EXPECT_FLOAT_EQ(circles.back()->radius(), 0.15f);
        EXPECT_EQ(line.edgeCollider->enabled(), c.accepted >= 2);
        if (c.accepted >= 2) {
            // The edge chain has to follow exactly the accepted points, or the stroke would
            // collide where nothing is drawn.
            EXPECT_EQ(line.edgeCollider->points(), line.points);
            EXPECT_FLOAT_EQ(line.edgeCollider->edgeRadius(), 0.15f);
        }
        engine().Destroy(object);
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(LinesDrawerTest, AFinishedStrokeStaysOrFallsWithItsMassAsConfigured) {
    for (bool physics : {false, true}) {
        SCOPED_TRACE(physics ? "useRigidBody" : "no rigid body");
        NewDrawer(0.1f, physics, 2.5f);
        // Drawn well to the left of the wall, so nothing interrupts the fall.
        Play({P(-4, 3), M(-3, 3), M(-2, 3.5f), R()});
        std::vector<Line*> strokes = Strokes();
        ASSERT_EQ(strokes.size(), 1u);
        Line& line = *strokes[0];
        EXPECT_EQ(line.rigidBody->isKinematic(), !physics);
        // The mass is applied in both modes, also to a body that stays kinematic.
        EXPECT_FLOAT_EQ(line.rigidBody->mass(), 2.5f);
        engine().RunFrames(60);
        float y = line.transform().position().y;
        if (physics) EXPECT_LT(y, -3.0f) << "a second of free fall is about 4.9 units";
        else EXPECT_FLOAT_EQ(y, 0);
        // Either way the drawing moves with the body, so what is seen is where the colliders are.
        Vector3 first = line.transform().TransformPoint(line.lineRenderer->GetPosition(0));
        EXPECT_NEAR(first.x, -4, 0.3f);
        // The point was drawn at y = 3 and the body began at 0, so after a fall to y = -4.9 it
        // should be near -1.9.
        EXPECT_NEAR(first.y, physics ? 3 + y : 3, 0.3f);
    }
}

TEST_F(LinesDrawerTest, AStrokeIsDrawnUnderTheFinger) {
    // Renders in memory, which lets the test read the pixels back below.
    vel::RenderSystem::Of(engine()).SetDevice(std::make_unique<vel::SoftwareDevice>());
    LinesDrawer& drawer = NewDrawer(0.1f);
    drawer.lineWidth = 0.25f;
    drawer.lineColor = vel::ColorGradient::TwoColor({0.15f, 0.15f, 0.18f, 1}, {0.55f, 0.54f, 0.62f, 1});
    // A curve across the screen, one finger position a frame.
    std::vector<Step> gesture{P(-4, -4)};
    // Records the expected path beside the gesture, index for index with the stroke's points.
    std::vector<Vector2> finger{{-4, -4}};
    for (int i = 1; i <= 40; ++i) {
        float t = i / 40.0f;
        // At t = 0.5 the arch peaks at (0, -2), below the wall's lower side at y = -0.5, and it
        // ends at (4, -4).
        Vector2 p{-4 + 8 * t, -4 + 8 * t * (1 - t)};  // an arch under the wall
        gesture.push_back(M(p.x, p.y));
        finger.push_back(p);
    }
    // Held still at the end: nothing is added, nothing is lost.
    gesture.push_back(W());
    gesture.push_back(W());

    auto script = std::make_shared<vel::ScriptedInput>();
    for (const Step& s : gesture) {
        if (s.kind == Step::Press) script->Press(Screen(s.at));
        else if (s.kind == Step::Move) script->Move(Screen(s.at));
        else script->Wait(1);
    }
    engine().input().Play(script);
    // One press, 40 moves and 2 waits make 43 frames. The script has no release, so the stroke is
    // still current afterwards.
    engine().RunFrames(static_cast<int>(gesture.size()));
    ASSERT_NE(drawer.CurrentLine(), nullptr) << "still held: the stroke is being drawn";
    Line& line = *drawer.CurrentLine();
    // Neighbouring positions are at least 8 / 40 = 0.2 apart, more than the minimum of 0.1, so all
    // 41 are kept and the two waits add none.
    ASSERT_EQ(line.pointsCount, static_cast<int>(finger.size()));
    for (int i = 0; i < line.pointsCount; ++i) {
        // The renderer's positions are local to the line, so they are brought into world space
        // before being compared.
        Vector3 drawn = line.transform().TransformPoint(line.lineRenderer->GetPosition(i));
        EXPECT_NEAR(drawn.x, finger[static_cast<std::size_t>(i)].x, 1e-3f) << "point " << i;
        EXPECT_NEAR(drawn.y, finger[static_cast<std::size_t>(i)].y, 1e-3f) << "point " << i;
    }
    // The newest segment is on screen on the very frame the finger moved.
    vel::RenderSystem& render = vel::RenderSystem::Of(engine());
    render.RenderFrame();
    vel::PixelBuffer frame = *render.device()->ReadPixels();
    vel::Rgba8 background = vel::Rgba8::From(vel::Camera::main().backgroundColor);
    // The middle of the last segment, which would be missing if the drawing lagged a frame behind
    // the finger.
    Vector2 newest = (finger[39] + finger[40]) * 0.5f;
    for (Vector2 p : {finger[1], finger[20], newest}) {
        Vector2 s = Screen(p);
        // Screen counts y upwards and the image counts rows downwards, so y is flipped in the
        // height of 1280: world y = -2 is screen y 512 and row 768.
        vel::Rgba8 seen = frame.at(static_cast<int>(s.x), static_cast<int>(1280 - s.y));
        EXPECT_FALSE(seen.r == background.r && seen.g == background.g && seen.b == background.b)
            << "nothing drawn at (" << p.x << ", " << p.y << ")";
    }
    EXPECT_TRUE(vel::SaveSceneScreenshot(engine(), vel::test::OutputPath("lines_drawer_stroke.png").string()));
    Play({R()});
    EXPECT_EQ(ends_, 1);
}

TEST_F(LinesDrawerTest, ADrawerAwayFromTheOriginNamesItsTemplate) {
    vel::GameObject& level = engine().CreateObject("Level10");
    // The drawer keeps its own local position; moving the parent is what takes it off the origin.
    // The error is expected to name that parent, not the drawer's object.
    level.transform().set_position({0, 1, 0});
    auto& drawer = engine().CreateObject("LineDrawer", &level.transform()).AddComponent<LinesDrawer>();
    drawer.linePrefab = {kStroke};
    engine().RunFrames(1);
    EXPECT_EQ(log().Count(vel::LogLevel::Error, "'Level10': the drawer must sit at the world origin"), 1u);
    // The test sets no layer on this drawer, so the index is the drawer's own and has to agree
    // with the constant used for the wall.
    EXPECT_EQ(drawer.cantDrawOverLayerIndex, kCantDrawOver);
}

}  // namespace
