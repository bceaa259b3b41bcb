/*
 * Checks how colours and shape descriptions are read from JSON, refused, and written back.
 * Accepted input is compared with expected values and, for shapes, sent through ToJson and
 * FromJson again to show that nothing is lost. Refused input must throw a FieldError carrying the
 * path of the offending field, down to the list index or nested member.
 */
#include <gtest/gtest.h>

#include "platform/render/PixelBuffer.h"

#include "platform/render/ColorJson.h"
#include "platform/render/FieldError.h"
#include "platform/render/ShapeDesc.h"

using namespace vel;
using nlohmann::json;

namespace {

void ExpectColorNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

}  // namespace

// Three-digit hex doubles each digit, so "#f80" means ff, 88, 00. Eight digits carry alpha last,
// and a form without alpha is opaque.
TEST(ColorJson, ReadsEveryAcceptedForm) {
    struct Case { json value; Color expected; };
    const Case cases[] = {
        {"#fff", {1, 1, 1, 1}},
        {"#f80", {1, 0x88 / 255.0f, 0, 1}},
        {"#FFCC88", {1, 0xcc / 255.0f, 0x88 / 255.0f, 1}},
        {"#00000080", {0, 0, 0, 0x80 / 255.0f}},
        {json::array({0.25, 0.5, 1, 0.75}), {0.25f, 0.5f, 1, 0.75f}},
        {json::array({0.25, 0.5, 1}), {0.25f, 0.5f, 1, 1}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        ExpectColorNear(ColorFromJson(c.value, "fill"), c.expected);
    }
}

TEST(ColorJson, RefusesBadColoursNamingTheField) {
    // Covers a missing hash, wrong digit counts, non-hex digits, a component above 1, too few
    // components, and wrong JSON types.
    for (json bad : {json("fff"), json("#ff"), json("#ggg"), json("#fffff"), json::array({1, 2, 0}), json::array({1, 1}),
                     json(3), json::array({"a", 0, 0})}) {
        SCOPED_TRACE(bad.dump());
        try {
            ColorFromJson(bad, "outline.color");
            // Reached only when nothing was thrown; without it, wrongly accepted input would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const FieldError& e) {
            EXPECT_EQ(e.field(), "outline.color");
            EXPECT_NE(e.Describe().find("outline.color"), std::string::npos);
        }
    }
}

TEST(ColorJson, WritesColoursThatReadBackTheSame) {
    // Hex holds whole bytes only: 0.8 * 255 = 204 and 0.2 * 255 = 51 fit, but 0.5 * 255 = 127.5
    // does not. A colour written as an array must therefore come back exactly equal.
    for (Color c : {Color{1, 0.8f, 0.2f, 1}, Color{0, 0, 0, 0.5f}, Color{0.123f, 0.5f, 0.9f, 0.3f}}) {
        json written = ColorToJson(c);
        SCOPED_TRACE(written.dump());
        Color back = ColorFromJson(written, "c");
        if (written.is_string()) ExpectColorNear(back, Rgba8::From(c).ToColor());  // hex only when exact
        else EXPECT_EQ(back, c);
    }
    // Full alpha is left out, giving six digits; any other alpha written as hex needs eight.
    EXPECT_EQ(ColorToJson(Color{1, 0, 0, 1}), "#ff0000");
    EXPECT_EQ(ColorToJson(Color{0, 0, 0, 0}), "#00000000");
}

TEST(ShapeDesc, ReadsTheDocumentedForm) {
    auto shape = ShapeDesc::FromJson(json::parse(R"({"shape":"roundedRect","size":[2,1],"radius":0.2,"fill":"#ffcc88",
        "gradient":["#fff","#000"],"outline":{"color":"#000","width":0.05}})"));
    EXPECT_EQ(shape.kind, ShapeKind::RoundedRect);
    EXPECT_EQ(shape.size, (Vector2{2, 1}));
    EXPECT_FLOAT_EQ(shape.radius, 0.2f);
    ASSERT_TRUE(shape.gradient);
    EXPECT_EQ(shape.gradient->top, Color::white());
    EXPECT_EQ(shape.gradient->bottom, Color::black());
    ASSERT_TRUE(shape.outline);
    EXPECT_FLOAT_EQ(shape.outline->width, 0.05f);
    EXPECT_EQ(ShapeDesc::FromJson(shape.ToJson()), shape);
}

TEST(ShapeDesc, PolygonWithoutSizeGetsABoxAroundItsOrigin) {
    auto shape = ShapeDesc::FromJson(json::parse(R"({"shape":"polygon","points":[[0,1],[-0.5,-1],[2,-0.5]],"fill":[1,0,0,1]})"));
    // Each side is twice the largest distance from the origin: x reaches 2, giving 4, and y
    // reaches 1, giving 2. A tight box would be only 2.5 wide, with its centre away from the
    // origin.
    EXPECT_EQ(shape.size, (Vector2{4, 2}));  // centred, so the pivot stays at the origin
    EXPECT_EQ(shape.points.size(), 3u);
    EXPECT_EQ(ShapeDesc::FromJson(shape.ToJson()), shape);
}

// Besides bad values, this pins rules between fields: a circle needs equal sides, a radius belongs
// to a rounded rect and not a plain one, and an unknown member is refused by name, so a typo such
// as "fil" is not silently dropped.
TEST(ShapeDesc, RefusesBadShapesNamingTheField) {
    struct Case { const char* text; const char* field; };
    const Case cases[] = {
        {R"({"size":[1,1]})", "shape"},
        {R"({"shape":"star"})", "shape"},
        {R"({"shape":"rect","size":[1]})", "size"},
        {R"({"shape":"rect","size":[0,1]})", "size"},
        {R"({"shape":"rect","size":["a",1]})", "size"},
        {R"({"shape":"circle","size":[2,1]})", "size"},
        {R"({"shape":"roundedRect","radius":-1})", "radius"},
        {R"({"shape":"rect","radius":0.1})", "radius"},
        {R"({"shape":"polygon","points":[[0,0],[1,1]]})", "points"},
        {R"({"shape":"polygon","points":[[0,0],[1,1],[1]]})", "points[2]"},
        {R"({"shape":"rect","fill":"red"})", "fill"},
        {R"({"shape":"rect","gradient":["#fff"]})", "gradient"},
        {R"({"shape":"rect","gradient":["#fff","nope"]})", "gradient[1]"},
        {R"({"shape":"rect","outline":{"color":"#000"}})", "outline.width"},
        {R"({"shape":"rect","outline":{"color":"#000","width":-0.1}})", "outline.width"},
        {R"({"shape":"rect","outline":{"colour":"#000","width":0.1}})", "outline.colour"},
        {R"({"shape":"rect","fil":"#000"})", "fil"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ShapeDesc::FromJson(json::parse(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const FieldError& e) {
            EXPECT_EQ(e.field(), c.field) << e.what();
        }
    }
}

TEST(ShapeDesc, EqualShapesHashAlike) {
    auto a = ShapeDesc::FromJson(json::parse(R"({"shape":"ellipse","size":[2,1],"fill":"#123456"})"));
    auto b = a;
    EXPECT_EQ(ShapeDescHash{}(a), ShapeDescHash{}(b));
    b.fill.a = 0.5f;
    // Only inequality is checked after the change, not differing hashes, since unequal shapes may
    // collide.
    EXPECT_NE(a, b);
}
