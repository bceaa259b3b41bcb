/*
 * Checks the device that records draw commands instead of painting, and the letterbox arithmetic
 * of RenderView. The device tests issue a frame of calls and then compare the recorded list and
 * the statistics, which count differently: skipped quads are missing from the list but still
 * counted. The view tests are pure calculation and need no device.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/NullDevice.h"

using namespace vel;

TEST(NullDevice, RecordsVisibleDrawsInOrderAndCountsAll) {
    NullDevice device;
    Texture a = device.CreateTexture(PixelBuffer(2, 2));
    Texture b = device.CreateTexture(PixelBuffer(4, 4));
    Texture gone = device.CreateTexture(PixelBuffer(1, 1));
    // The handle is kept after destruction so that a draw with it can be tried below.
    device.DestroyTexture(gone);
    EXPECT_EQ(device.TextureCount(), 2u);
    EXPECT_FALSE(device.CreateTexture(PixelBuffer()));

    device.BeginFrame(Color::black());
    const QuadDraw mask{a, {1, 1}, {2, 2}};
    device.DrawQuad({b, {0, 0}, {4, 4}});
    device.DrawQuad({a, {0, 0}, {4, 4}, 0, false, false, Color::clear()});  // invisible
    device.DrawQuad({gone, {0, 0}, {4, 4}});                                   // destroyed
    device.BeginMasked(MaskInteraction::VisibleOutside, std::span(&mask, 1));
    device.DrawQuad({a, {0, 0}, {4, 4}});
    device.EndMasked();
    device.DrawLine({{{0, 0}, {1, 1}}});
    device.FillRect({0, 0, 10, 10}, {0, 0, 0, 0.5f});
    device.Present();

    auto quads = device.Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, b);
    EXPECT_EQ(quads[1].texture, a);
    // Quad, mask begin, quad, mask end, line and fill make six; the invisible quad and the one
    // with the destroyed texture leave no entry. That puts the mask begin at index 1 and its end
    // at index 3.
    ASSERT_EQ(device.Commands().size(), 6u);
    auto* begin = std::get_if<NullDevice::MaskBegin>(&device.Commands()[1]);
    ASSERT_TRUE(begin);
    EXPECT_EQ(begin->interaction, MaskInteraction::VisibleOutside);
    EXPECT_TRUE(std::holds_alternative<NullDevice::MaskEnd>(device.Commands()[3]));
    // All four DrawQuad calls count, including the two that were not recorded.
    EXPECT_EQ(device.Stats().quads, 4u);
    EXPECT_EQ(device.Stats().maskGroups, 1u);
    EXPECT_FALSE(device.ReadPixels());

    // Starting a frame empties the list, so commands have to be inspected before the next
    // BeginFrame.
    device.BeginFrame(Color::white());
    EXPECT_TRUE(device.Commands().empty());
}

TEST(NullDevice, RefusesNestedMaskGroupsAndClosesOpenOnes) {
    NullDevice device;
    ScopedLogCapture capture;
    device.BeginFrame(Color::black());
    device.BeginMasked(MaskInteraction::VisibleInside, {});
    device.BeginMasked(MaskInteraction::VisibleOutside, {});
    device.EndMasked();  // closes the refused inner group only
    device.FillRect({0, 0, 1, 1}, Color::white());
    device.Present();    // the outer one is still open: closed with an error
    // One error comes from the nested BeginMasked and one from Present finding the outer group
    // open. The EndMasked that pairs with the refused group logs nothing and records nothing, so
    // the fill still lies inside the outer group.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    auto& commands = device.Commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<NullDevice::FillCommand>(commands[1]));
    EXPECT_TRUE(std::holds_alternative<NullDevice::MaskEnd>(commands[2]));
}

TEST(RenderView, LetterboxesAnyOutputAroundTheReference) {
    struct Case { int w, h; Rect viewport; };
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},
        {1440, 2560, {0, 0, 1440, 2560}},
        {1000, 1280, {140, 0, 720, 1280}},   // wide: bars left and right
        {720, 1600, {0, 160, 720, 1280}},    // tall: bars top and bottom
    };
    for (auto& c : cases) {
        // The smaller of the two scales wins and the rest is split evenly. For 1000x1280 the
        // scales are 1000/720 and 1280/1280, so the picture stays 720 wide and each bar is (1000 -
        // 720) / 2 = 140.
        auto view = RenderView::Letterboxed(c.w, c.h);
        EXPECT_EQ(view.viewport, c.viewport) << c.w << "x" << c.h;
        Vector2 corner = view.FromReference({720, 1280});
        EXPECT_FLOAT_EQ(corner.x, c.viewport.x + c.viewport.width);
        EXPECT_EQ(view.ToReference(view.FromReference({100, 200})), (Vector2{100, 200}));
    }
    // Sizes whose scale is not exact in floats: the picture still starts on the output, not a
    // pixel before it (which would cut its first column and shift every click).
    const std::pair<int, int> inexact[] = {{400, 1000}, {607, 1080}, {375, 667}, {414, 896}, {1080, 2340}, {900, 1600}};
    for (auto [w, h] : inexact) {
        auto view = RenderView::Letterboxed(w, h);
        // The near edges get no tolerance, while the far edges below may overshoot by 0.01 for
        // float rounding.
        EXPECT_GE(view.viewport.x, 0) << w << "x" << h;
        EXPECT_GE(view.viewport.y, 0) << w << "x" << h;
        EXPECT_LE(view.viewport.x + view.viewport.width, w + 0.01f) << w << "x" << h;
        EXPECT_LE(view.viewport.y + view.viewport.height, h + 0.01f) << w << "x" << h;
    }
}
