/*
 * Exercises the skeleton component and its canvas counterpart on the sample figure, mostly by
 * counting pixels of known body colours. Names of asset, skin and animation are set on the
 * component before the first engine frame, whose Start applies them; after that, tests work on the
 * skeleton and the animation state directly. RunFrames moves time on, whereas Frame only draws, so
 * a test can change a pose and look at it without animating further.
 */
#include "platform/scene/SkeletonAnimation.h"

#include <filesystem>
#include <fstream>

#include "platform/scene/SkeletonGraphic.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "SceneFixture.h"

using namespace vel;
using test::Near;

namespace {
using SkeletonAnimationTest = test::SceneTest;

// Pixels whose colour is close to `c` inside a box of the frame.
int CountNear(const PixelBuffer& frame, Rgba8 c, int x0 = 0, int y0 = 0, int x1 = 720, int y1 = 1280) {
    // The upper bounds are not included, so the defaults cover the whole picture and x1 = 360
    // would stop at the left half. The tolerance of 12 for each channel leaves blended edge pixels
    // mostly uncounted.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Near(frame.at(x, y), c, 12)) ++n;
    return n;
}
constexpr Rgba8 kRedBody{0xd9, 0x44, 0x3a, 255}, kBlueBody{0x3a, 0x6f, 0xd9, 255}, kSkin{0xf2, 0xc9, 0xa0, 255};

// The fields are only set here and take effect at the first frame, so a caller can still replace
// them, as the test for unknown names does with the animation.
SkeletonAnimation& Figure(Engine& engine, const char* skin) {
    auto& figure = engine.CreateObject("figure").AddComponent<SkeletonAnimation>();
    figure.skeletonDataAsset = {"Skeletons/Sample"};
    figure.initialSkin = skin;
    figure.startingAnimation = "Idle";
    figure.startingLoop = true;
    return figure;
}
}  // namespace

TEST_F(SkeletonAnimationTest, DrawsItsSkinAndChangesWithIt) {
    SkeletonAnimation& figure = Figure(engine(), "red");
    engine().RunFrames(2);
    PixelBuffer frame = Frame();
    int red = CountNear(frame, kRedBody), blue = CountNear(frame, kBlueBody), head = CountNear(frame, kSkin);
    EXPECT_GT(red, 2000);  // a 1 x 1.7 unit body at 64 pixels a unit, less its outline
    EXPECT_EQ(blue, 0);
    EXPECT_GT(head, 1000);
    // The body sits above the origin (the figure's feet) and the head above it.
    EXPECT_TRUE(Near(At(frame, {0, 1.8f}), kRedBody, 12));
    EXPECT_TRUE(Near(At(frame, {0, 3.0f}), kSkin, 12));

    ASSERT_TRUE(figure.skeleton().SetSkin("blue"));
    // The skin is changed first and the slots are reset after it. No engine frame runs before the
    // draw, so the picture shows the skeleton just as these two calls leave it.
    figure.skeleton().SetSlotsToSetupPose();
    frame = Frame();
    EXPECT_EQ(CountNear(frame, kRedBody), 0);
    // Both skins share the same body outline, so the blue area should match the red one to within
    // a tenth.
    EXPECT_NEAR(CountNear(frame, kBlueBody), red, red / 10);

    figure.skeleton().flipX = true;  // still drawn, mirrored about the feet
    // Update is called by hand because Frame does not run it, and the flip has to be worked into
    // the pose before drawing.
    figure.Update();
    EXPECT_NEAR(CountNear(Frame(), kBlueBody), red, red / 10);
}

TEST_F(SkeletonAnimationTest, FollowsItsObjectAndAnimatesInScaledTime) {
    SkeletonAnimation& figure = Figure(engine(), "red");
    figure.transform().set_position({3, -4, 0});
    figure.transform().set_localScale({0.5f, 0.5f, 1});
    engine().RunFrames(1);
    PixelBuffer frame = Frame();
    // The body's centre is 1.8 units above the feet; at half scale that is 0.9.
    EXPECT_TRUE(Near(At(frame, {3, -4 + 0.9f}), kRedBody, 12));
    EXPECT_EQ(CountNear(frame, kRedBody, 0, 0, 720, 640), 0);  // nothing above the centre line

    TrackEntry* entry = figure.state().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    float before = entry->TrackTime();
    figure.timeScale = 0.5f;
    engine().RunFrames(60);
    // Sixty frames are one second, and a time scale of 0.5 moves the track on by half of that.
    EXPECT_NEAR(entry->TrackTime() - before, 0.5f, 1e-3);
}

TEST_F(SkeletonAnimationTest, CompletionFiresOnceAfterOnePlayThroughTheComponentsState) {
    auto& figure = engine().CreateObject("figure").AddComponent<SkeletonAnimation>();
    figure.skeletonDataAsset = {"Skeletons/Sample"};
    figure.startingAnimation = "Wave";
    int completions = 0;
    engine().RunFrames(1);  // Start plays the starting animation
    TrackEntry* entry = figure.state().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetAnimation().Name(), "Wave");
    // The entry exists only once Start has run, so the callback cannot be attached before the
    // first frame.
    entry->Complete = [&](TrackEntry&) { ++completions; };
    // The sum is done in whole numbers from left to right: 60 * 14 / 10 is 84 frames. The 12 that
    // follow carry the time past 1.5 s.
    engine().RunFrames(60 * 14 / 10);  // 1.4 s of the 1.5 s play
    EXPECT_EQ(completions, 0);
    engine().RunFrames(12);
    EXPECT_EQ(completions, 1);
    // Two more seconds are longer than another whole play, so an animation that looped would be
    // counted again here.
    engine().RunFrames(120);
    EXPECT_EQ(completions, 1);
}

TEST_F(SkeletonAnimationTest, UnknownNamesAndMissingAssetsAreRefusedWithOneLine) {
    SkeletonAnimation& figure = Figure(engine(), "Clothes/Nothing");
    figure.startingAnimation = "Dance";
    engine().RunFrames(1);
    EXPECT_EQ(Errors("Clothes/Nothing"), 1u);
    EXPECT_EQ(Errors("Dance"), 1u);
    EXPECT_EQ(figure.state().GetCurrent(0), nullptr);

    auto& lost = engine().CreateObject("lost").AddComponent<SkeletonAnimation>();
    lost.skeletonDataAsset = {"Skeletons/Nobody"};
    // Two frames are run so that a complaint repeated on every frame would be counted twice.
    engine().RunFrames(2);
    EXPECT_EQ(Errors("asset 'Skeletons/Nobody' not found"), 1u);
    EXPECT_FALSE(lost.valid());
    Frame();  // draws nothing, says nothing more
    EXPECT_EQ(Errors("Skeletons/Nobody"), 1u);
}

TEST_F(SkeletonAnimationTest, GraphicSitsAtItsRectanglesPivotOnTheCanvas) {
    GameObject& canvas = engine().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& portrait = engine().CreateObject("portrait", &canvas.transform());
    portrait.AddComponent<UiRect>().Place({0.5f, 0.5f}, {-180, -440}, {200, 300});  // pivot at (180, 200)
    auto& graphic = portrait.AddComponent<SkeletonGraphic>();
    graphic.skeletonDataAsset = {"Skeletons/Sample"};
    graphic.initialSkin = "blue";
    graphic.pixelsPerUnit = 50;
    engine().RunFrames(1);
    PixelBuffer frame = Frame();
    // The body's centre is 1.8 units above the feet: 90 reference pixels.
    EXPECT_TRUE(Near(frame.at(180, 1280 - 290), kBlueBody, 12));
    // The pivot is at x = 180, so the figure must stay wholly in the left half of the canvas.
    EXPECT_EQ(CountNear(frame, kBlueBody, 360, 0, 720, 1280), 0);
    int body = CountNear(frame, kBlueBody);
    graphic.color.a = 0;  // faded out with the interface
    EXPECT_EQ(CountNear(Frame(), kBlueBody), 0);
    graphic.color.a = 1;
    portrait.transform().set_localScale({2, 2, 1});
    // Doubling both axes makes the area four times as large; the wide margin allows for edges that
    // scale differently.
    EXPECT_NEAR(CountNear(Frame(), kBlueBody), body * 4, body / 2);
}

TEST_F(SkeletonAnimationTest, AssetsAreSharedAndABadShapeIsSaidOnceAndSkipped) {
    auto& a = Figure(engine(), "red");
    auto& b = Figure(engine(), "blue");
    // No frame has run yet, so skeleton() has to work before Start. The figures wear different
    // skins and still share one data object, so the skin belongs to each skeleton and not to the
    // asset.
    EXPECT_EQ(&a.skeleton().Data(), &b.skeleton().Data());

    std::filesystem::path root = engine().dataDir() / "assets";
    std::filesystem::create_directories(root / "Skeletons");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before anything loads it. Attachment a has a circle of unequal sides and b is sound, which
    // shows that one bad shape does not take the others with it.
    std::ofstream(root / "Skeletons/Odd.json") << R"({"bones": [{"name": "root"}],
        "slots": [{"name": "a", "bone": "root", "attachment": "a"}, {"name": "b", "bone": "root", "attachment": "b"}],
        "skins": {"default": {
            "a": {"a": {"type": "shape", "shape": {"shape": "circle", "size": [1, 2]}}},
            "b": {"b": {"type": "shape", "y": 2, "shape": {"shape": "rect", "size": [1, 1], "fill": "#00ff00"}}}}}})";
    engine().AddAssetRoot(root);
    // The two earlier figures stood at the origin, where their bodies would cover the point (0, 2)
    // that is read below.
    engine().BeginNewScene("odd");
    auto& odd = engine().CreateObject("odd").AddComponent<SkeletonAnimation>();
    odd.skeletonDataAsset = {"Skeletons/Odd"};
    engine().RunFrames(1);
    // A first draw is made and thrown away, so that an error repeated at each draw would show up
    // in the counts.
    Frame();
    PixelBuffer frame = Frame();
    EXPECT_EQ(Errors("'odd' (vel.SkeletonAnimation): "), 1u);
    EXPECT_EQ(Errors("Odd.json: attachment 'a': shape.size: a circle needs equal width and height"), 1u);
    EXPECT_TRUE(Near(At(frame, {0, 2}), Rgba8{0, 255, 0, 255}));
}
