// The demo template shows every kind of engine media at once: rendered headless, its content is
// checked where each piece should be (not pixel for pixel), and the picture is written next to the
// test executable (demo/Demo.png) for a person to look at.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/assets/Template.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/AudioSystem.h"
#include "platform/scene/DestructibleSprite.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "SceneFixture.h"

using namespace vel;
using test::Near;

namespace {

class DemoTemplateTest : public test::SceneTest {
protected:
    DemoTemplateTest() {
        // As the game loop does before its first frame.
        TweenSystem::Of(engine());
        AudioSystem::Of(engine());
        demo = Instantiate("Prefabs/Demo");
    }

    GameObject& Find(const std::string& path) {
        Transform* t = demo->transform().Find(path);
        if (!t) throw std::runtime_error("no object " + path + " in the demo");
        return t->gameObject();
    }
    void Play(ScriptedInput script) {
        auto shared = std::make_shared<ScriptedInput>(std::move(script));
        int frames = static_cast<int>(shared->remaining()) + 1;
        engine().input().Play(shared);
        engine().RunFrames(frames);
    }
    static Vector2 ScreenOf(Vector2 world) { return {360 + world.x * 64, 640 + world.y * 64}; }
    static int Luma(Rgba8 c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }
    static int Distance(Rgba8 a, Rgba8 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

    GameObject* demo = nullptr;
};

TEST_F(DemoTemplateTest, EveryPieceShowsWhereItShould) {
    ASSERT_NE(demo, nullptr);
    engine().RunFrames(1);
    PixelBuffer first = Frame();
    EXPECT_LT(Luma(At(first, {-5, 2.8f})), 20);  // under the fading overlay, still black
    Vector3 cloudAtStart = Find("Cloud").transform().position();

    engine().RunFrames(119);
    Vector3 crate = Find("Crate").transform().position();
    EXPECT_NEAR(crate.y, -3.5f, 0.05f);  // resting on the ground, whose top is at y = -4
    EXPECT_NEAR(crate.x, 1.75f, 0.01f);
    PixelBuffer a = Frame();
    engine().RunFrames(20);
    PixelBuffer b = Frame();
    EXPECT_NEAR(Find("Crate").transform().position().y, crate.y, 1e-3);  // and stays there
    EXPECT_NE(Find("Cloud").transform().position().x, cloudAtStart.x);

    // The figure's arm waves: its box on the screen changes from one frame to a later one.
    int changed = 0;
    for (int y = 750; y < 980; ++y)
        for (int x = 260; x < 430; ++x)
            if (Distance(a.at(x, y), b.at(x, y)) > 30) ++changed;
    EXPECT_GT(changed, 200);

    // Shapes: sky gradient, sun, ground, house wall, kite, crate; none is the camera's background.
    struct Spot {
        const char* name;
        Vector2 world;
        Rgba8 colour;
        int tolerance;
    };
    const Spot spots[] = {
        {"sky", {-5.3f, 2.8f}, {0x77, 0xaa, 0xe7, 255}, 40},
        {"sun", {3.5f, 1.9f}, {0xff, 0xd8, 0x8a, 255}, 60},
        {"ground", {0.2f, -6.5f}, {0x5d, 0x9f, 0x50, 255}, 60},
        {"wall", {-4.4f, -3.6f}, {0xe8, 0xd1, 0xa5, 255}, 50},
        {"kite", {-1.6f, 1.0f}, {0xff, 0x93, 0x77, 255}, 60},
        {"crate", {1.75f, -3.3f}, {0xd0, 0x93, 0x50, 255}, 80},  // inside the inner frame, clear of its edge
        {"star under the card", {3.55f, -2.2f}, {0xc4, 0xca, 0xd6, 255}, 40},  // still covered in silver
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.name);
        Rgba8 got = At(b, s.world);
        EXPECT_LE(Distance(got, s.colour), s.tolerance) << int(got.r) << "," << int(got.g) << "," << int(got.b);
        EXPECT_GT(Distance(got, Background()), 60);
    }

    // The window: the room shows inside the round mask, the wall has a hole there, and the part of
    // the room outside the circle is hidden behind the wall.
    Rgba8 wallBeside = At(b, {-4.55f, -2.55f}), roomOutside = At(b, {-3.28f, -2.55f});
    EXPECT_TRUE(Near(roomOutside, wallBeside, 6));
    EXPECT_GT(Distance(At(b, {-4.1f, -2.35f}), wallBeside), 60);

    // The kite string: a light line across the sky.
    int brightest = 0;
    for (float x = -1.5f; x < -1.0f; x += 1 / 64.0f) brightest = std::max<int>(brightest, At(b, {x, -1.3f}).r);
    EXPECT_GT(brightest, 200);

    // Each language's label has ink (dark pixels on the light panel) in its own rectangle.
    int labels = 0;
    for (Label* label : demo->GetComponentsInChildren<Label>()) {
        if (label->gameObject().name().rfind("Lang_", 0) != 0) continue;
        ++labels;
        SCOPED_TRACE(label->language);
        Rect r = label->gameObject().GetComponent<UiRect>()->ScreenRect();
        int ink = 0;
        for (int y = int(1280 - r.y - r.height); y < int(1280 - r.y); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
                if (Luma(b.at(x, y)) < 110) ++ink;
        EXPECT_GT(ink, 80);
    }
    EXPECT_EQ(labels, 12);

    // The overlay has faded out; the button and the field are drawn.
    EXPECT_FLOAT_EQ(Find("Canvas/FadeIn").GetComponent<Image>()->color.a, 0);
    Rgba8 button = b.at(505, 1160), field = b.at(440, 1160);
    EXPECT_GT(button.r, 200);
    EXPECT_LT(button.b, 120);
    EXPECT_TRUE(Near(field, {255, 255, 255, 255}, 8));

    // The breeze loops: still playing after more than one play of its four seconds.
    engine().RunFrames(200);
    EXPECT_TRUE(Find("Breeze").GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(Errors(), 0u);
    EXPECT_EQ(log().Count(LogLevel::Warning), 0u);
}

TEST_F(DemoTemplateTest, TheCardRubsAwayTheButtonHopsAndTheFieldTakesAName) {
    ASSERT_NE(demo, nullptr);
    engine().RunFrames(90);
    auto* silver = Find("ScratchCard/Silver").GetComponent<DestructibleSprite>();
    Play(ScriptedInput().Drag(ScreenOf({2.75f, -1.85f}), ScreenOf({4.35f, -2.5f}), 12));
    Play(ScriptedInput().Drag(ScreenOf({2.9f, -2.6f}), ScreenOf({3.9f, -1.8f}), 12));
    EXPECT_LT(silver->RemainingAlphaRatio(), 0.85f);
    Rgba8 star = At(Frame(), {3.55f, -2.2f});
    EXPECT_GT(star.r, 220);  // the yellow star shows through
    EXPECT_LT(star.b, 140);

    Play(ScriptedInput().Tap({590, 120}));  // "Hop!"
    engine().RunFrames(10);
    EXPECT_GT(Find("Figure").transform().position().y, -5.2f + 0.5f);
    engine().RunFrames(30);
    EXPECT_NEAR(Find("Figure").transform().position().y, -5.2f, 1e-3);

    float before = silver->RemainingAlphaRatio();
    Play(ScriptedInput().Tap({245, 120}).Type("Mia").Key(KeyCode::Return));
    auto* field = Find("Canvas/NameField").GetComponent<InputField>();
    EXPECT_EQ(field->text(), "Mia");
    EXPECT_FLOAT_EQ(silver->RemainingAlphaRatio(), before);  // presses on the interface rub nothing

    engine().RunFrames(30);
    Frame();
    auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "demo";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(RenderSystem::Of(engine()).device()->SavePng((folder / "Demo.png").string()));
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
