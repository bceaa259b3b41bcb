/*
 * Feeds scripted pointer input through the engine and measures what it rubs out of a destructible
 * card's mask. The fixture lays a UI button over part of the card, so a press can land on the
 * interface or on the picture, and counts the button's clicks. Tests then read single mask pixels
 * for the shape of a stroke, or the remaining alpha ratio for whether anything was rubbed at all.
 */
#include "platform/scene/PointerEraser.h"

#include <cmath>
#include <memory>

#include "platform/core/Input.h"
#include "platform/scene/DestructibleSprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "SceneFixture.h"

using namespace vel;

namespace {

// A 4 x 4 unit white card at the origin (screen 232..488 x 512..768), 64 mask pixels a unit, an
// eraser, and a button over the card's upper part.
class PointerEraserTest : public test::SceneTest {
protected:
    PointerEraserTest() {
        SpriteRenderer& card = Square("card", Color::white(), {0, 0, 0}, 4);
        picture = &card.gameObject().AddComponent<DestructibleSprite>();
        eraser = &engine().CreateObject("eraser").AddComponent<PointerEraser>();
        GameObject& canvas = engine().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& button = engine().CreateObject("Button", &canvas.transform());
        button.AddComponent<UiRect>().Place({0, 0}, {360, 720}, {200, 60});
        button.AddComponent<Image>();
        button.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
    }

    void Play(ScriptedInput script) {
        // The script's length is read before the engine starts on it, and one frame more than that
        // is run. The shared pointer gives the input system its own hold on the script.
        auto shared = std::make_shared<ScriptedInput>(std::move(script));
        int frames = static_cast<int>(shared->remaining()) + 1;
        engine().input().Play(shared);
        engine().RunFrames(frames);
    }
    /// Mask alpha along the card's middle row from screen x0 to x1.
    int ErasedAlongMiddle(int x0, int x1) {
        // Both ends count, and only fully erased pixels do. Screen x 260 to 460 becomes mask
        // columns 28 to 228, so an unbroken stroke gives 201.
        int erased = 0;
        for (int x = x0; x <= x1; ++x)
            if (picture->mask()->Alpha(x - 232, 128) == 0) ++erased;
        return erased;
    }

    DestructibleSprite* picture = nullptr;
    PointerEraser* eraser = nullptr;
    int clicks = 0;
};

TEST_F(PointerEraserTest, ATapErasesARoundBrushOfItsSize) {
    eraser->brushSize = 1;
    Play(ScriptedInput().Tap({360, 640}));
    // A circle of diameter 1 on a 4 x 4 card.
    EXPECT_NEAR(picture->RemainingAlphaRatio(), 1 - 3.14159f * 0.25f / 16, 0.01f);
    EXPECT_EQ(picture->mask()->Alpha(128, 128), 0);
    EXPECT_EQ(picture->mask()->Alpha(128 + 28, 128), 0);            // 32 pixels round the centre
    // This pixel is about 42 pixels from the centre, beyond the radius of 32, yet inside the
    // square that encloses the circle.
    EXPECT_EQ(picture->mask()->Alpha(128 + 30, 128 + 30), 255);  // the corner of the stamp's square stays
    EXPECT_EQ(picture->mask()->Alpha(128 + 36, 128), 255);
}

TEST_F(PointerEraserTest, AFastDragLeavesAnUnbrokenStroke) {
    eraser->brushSize = 0.25f;  // 16 pixels, against a move of 200 pixels in one frame
    Play(ScriptedInput().Press({260, 640}).Move({460, 640}).Release());
    EXPECT_EQ(ErasedAlongMiddle(260, 460), 201);
    // The stroke covers about 200 x 16 pixels plus two round ends, some 3400 of 65536, which
    // leaves about 0.948. The limit of 0.95 is therefore close, and a thinner brush would miss it.
    EXPECT_LT(picture->RemainingAlphaRatio(), 0.95f);
    EXPECT_EQ(picture->mask()->Alpha(128, 20), 255);  // far from the stroke
}

TEST_F(PointerEraserTest, OnlyAHeldPressThatBeganOffTheInterfaceRubs) {
    struct Case {
        const char* name;
        ScriptedInput script;
        bool rubs;
        int clicks;
    };
    Case cases[] = {
        {"drag over the card", ScriptedInput().Drag({250, 600}, {470, 560}, 8), true, 0},
        {"drag that begins on the button", ScriptedInput().Drag({360, 720}, {360, 560}, 8), false, 0},
        {"tap on the button", ScriptedInput().Tap({360, 720}), false, 1},
        {"pointer moved without a press", ScriptedInput().Move({250, 600}).Move({470, 560}), false, 0},
        {"press off the card, dragged over it", ScriptedInput().Drag({100, 640}, {360, 640}, 4), true, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one card and one counter, so both are put back first; a hole left by an
        // earlier case would fail the ones that expect a ratio of exactly 1.
        picture->mask()->Reset();
        clicks = 0;
        // The script is moved out of the table, which is why the cases are not const and each can
        // be played only once.
        Play(std::move(c.script));
        if (c.rubs) EXPECT_LT(picture->RemainingAlphaRatio(), 0.97f);
        else EXPECT_FLOAT_EQ(picture->RemainingAlphaRatio(), 1.0f);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(PointerEraserTest, SoftBrushFadesAndBadFieldsAreSaid) {
    eraser->hardness = 0.5f;
    Play(ScriptedInput().Tap({360, 640}));
    // Half hardness takes away half the alpha: 255 * 0.5 is 127.5, hence 128 with a little slack.
    EXPECT_NEAR(picture->mask()->Alpha(128, 128), 128, 2);

    auto& bad = engine().CreateObject("bad").AddComponent<PointerEraser>();
    bad.brushSize = 0;
    bad.hardness = 3;
    engine().RunFrames(1);
    EXPECT_EQ(Errors("field 'brushSize': 0 must be above 0"), 1u);
    EXPECT_EQ(Errors("field 'hardness': 3 is outside 0 .. 1"), 1u);
}

}  // namespace
