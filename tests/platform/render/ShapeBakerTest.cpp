#include <gtest/gtest.h>

#include "platform/render/ShapeBaker.h"

using namespace vel;
using nlohmann::json;

namespace {

ShapeDesc Shape(const char* text) { return ShapeDesc::FromJson(json::parse(text)); }

int PartialPixels(const PixelBuffer& image) {
    int partial = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) partial += image.at(x, y).a > 0 && image.at(x, y).a < 255;
    return partial;
}

}  // namespace

// A plain rect fills its whole box: its edges soften when the texture is drawn filtered.
TEST(ShapeBaker, EveryCurvedShapeHasSoftEdgesAndASolidInside) {
    const char* shapes[] = {
        R"({"shape":"roundedRect","size":[2,1],"radius":0.3,"fill":"#ff0000"})",
        R"({"shape":"circle","size":[1,1],"fill":"#ff0000"})",
        R"({"shape":"ellipse","size":[2,1],"fill":"#ff0000"})",
        R"({"shape":"polygon","points":[[0,0.5],[-0.5,-0.5],[0.5,-0.5]],"fill":"#ff0000"})",
    };
    for (auto text : shapes) {
        SCOPED_TRACE(text);
        auto image = ShapeBaker::Bake(Shape(text), 40, 40);
        EXPECT_EQ(image.at(20, 22), (Rgba8{255, 0, 0, 255}));
        EXPECT_GT(PartialPixels(image), 20);
        EXPECT_EQ(ShapeBaker::Bake(Shape(text), 40, 40).at(20, 22), image.at(20, 22));
    }
}

TEST(ShapeBaker, CircleCornersAreClearAndItsEdgeIsHalfCovered) {
    auto image = ShapeBaker::Bake(Shape(R"({"shape":"circle","size":[1,1],"fill":"#ffffff"})"), 21, 21);
    EXPECT_EQ(image.at(0, 0).a, 0);
    EXPECT_EQ(image.at(20, 20).a, 0);
    // (0, 7) has its centre 0.06 px inside the 10.5 px radius: a bit more than half covered.
    EXPECT_NEAR(image.at(0, 7).a, 0.56 * 255, 3);
    EXPECT_EQ(image.at(10, 10).a, 255);
    // Clear pixels keep the colour, so linear filtering does not draw a dark fringe.
    EXPECT_EQ(image.at(0, 0).r, 255);
}

TEST(ShapeBaker, GradientRunsFromTopToBottom) {
    auto image = ShapeBaker::Bake(Shape(R"({"shape":"rect","size":[1,1],"gradient":["#ff0000","#0000ff"],"fill":"#00ff00"})"),
                                  8, 100);
    Rgba8 top = image.at(4, 0), bottom = image.at(4, 99), middle = image.at(4, 50);
    EXPECT_GE(top.r, 252);
    EXPECT_LE(top.b, 3);
    EXPECT_LE(bottom.r, 3);
    EXPECT_GE(bottom.b, 252);
    EXPECT_NEAR(middle.r, 127, 3);
    EXPECT_EQ(middle.g, 0);  // gradient replaces the fill
}

TEST(ShapeBaker, OutlineLiesInsideTheEdge) {
    // 1 unit = 40 px, so the outline is 4 px wide.
    auto image = ShapeBaker::Bake(Shape(R"({"shape":"rect","size":[1,1],"fill":"#ffffff",
        "outline":{"color":"#000000","width":0.1}})"), 40, 40);
    for (auto [x, y] : {std::pair{1, 20}, {38, 20}, {20, 1}, {20, 38}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(image.at(x, y), (Rgba8{0, 0, 0, 255}));
    }
    EXPECT_EQ(image.at(20, 20), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(image.at(8, 20), (Rgba8{255, 255, 255, 255}));
}

TEST(ShapeBaker, ConcavePolygonLeavesItsNotchEmpty) {
    // An L: the top-right quarter of the box is not part of it.
    auto l = Shape(R"({"shape":"polygon","points":[[-1,-1],[1,-1],[1,0],[0,0],[0,1],[-1,1]],"fill":"#00ff00"})");
    auto image = ShapeBaker::Bake(l, 40, 40);
    EXPECT_EQ(image.at(30, 10).a, 0);    // top right: the notch
    EXPECT_EQ(image.at(10, 10).a, 255);  // top left
    EXPECT_EQ(image.at(30, 30).a, 255);  // bottom right
    EXPECT_EQ(image.at(10, 30), (Rgba8{0, 255, 0, 255}));
}

TEST(ShapeBaker, RefusesSizesItCannotBake) {
    auto rect = Shape(R"({"shape":"rect"})");
    EXPECT_THROW(ShapeBaker::Bake(rect, 0, 10), std::invalid_argument);
    EXPECT_THROW(ShapeBaker::Bake(rect, 10, ShapeBaker::kMaxSide + 1), std::invalid_argument);
}
