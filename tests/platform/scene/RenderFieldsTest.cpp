/*
 * Checks that the renderers' fields can be filled by a visitor, with no knowledge of the
 * component's own types. One test uses a hand-made visitor that writes chosen values by dotted
 * path and notes each path it meets; the other sends JSON through ReadFields and compares the
 * result with the shape parser's. Both then read the component's members to see that the values
 * arrived.
 */
#include "platform/scene/RenderFields.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/assets/FieldJson.h"
#include "platform/scene/LineRenderer.h"
#include "platform/scene/SpriteRenderer.h"

using namespace vel;

namespace {

// Writes a few values by dotted field name, the way a template reader walks the fields.
struct Writer : FieldVisitor {
    std::string prefix;
    // One map is shared by the outer writer and the nested ones it makes, so paths from every
    // depth end up together. Only the keys matter; the values stay empty.
    std::map<std::string, std::string>* seen;

    void Visit(std::string_view name, FieldRef ref) override {
        // An empty name stands for the thing at the prefix itself, as with a list element.
        // Otherwise the parts are joined by a dot: prefix "shape" and name "size" give
        // "shape.size".
        std::string path = name.empty() ? prefix : prefix.empty() ? std::string(name) : prefix + "." + std::string(name);
        (*seen)[path] = "";
        std::visit(
            [&](auto& f) {
                using F = std::decay_t<decltype(f)>;
                if constexpr (std::is_same_v<F, field::Enum>) {
                    if (path == "shape.shape")
                        for (auto& [n, v] : f.names)
                            if (n == "ellipse") f.set(v);
                } else if constexpr (std::is_same_v<F, field::Vec2>) {
                    if (path == "shape.size") *f.value = {3, 1};
                } else if constexpr (std::is_same_v<F, field::List>) {
                    // The resize has to come before the loop, which visits only the elements the
                    // list already has. All elements share one path ending in "[]", so both
                    // gradient colours get the same value.
                    if (path == "shape.gradient") f.resize(2);
                    if (path == "colorGradient.value") f.resize(1);
                    Writer inner{path + "[]", seen};
                    for (std::size_t i = 0; i < f.size(); ++i) f.visitElement(inner, i);
                } else if constexpr (std::is_same_v<F, field::Rgba>) {
                    if (path == "shape.gradient[]") *f.value = {0, 0, 1, 1};
                    if (path == "colorGradient.value[].color") *f.value = {0, 1, 0, 1};
                } else if constexpr (std::is_same_v<F, field::Optional>) {
                    // The optional is made present first so that there is a value to visit. Its
                    // content appears under "value", as in "shape.outline.value.width".
                    f.setPresent(true);
                    Writer inner{path, seen};
                    f.visitValue(inner, "value");
                } else if constexpr (std::is_same_v<F, field::Float>) {
                    if (path == "shape.outline.value.width") f.set(0.25);
                } else if constexpr (std::is_same_v<F, field::Record>) {
                    // A record adds no name of its own, so its fields hang directly under the
                    // record's path.
                    Writer inner{path, seen};
                    f.fields(inner);
                }
            },
            ref);
    }
    Writer(std::string p, std::map<std::string, std::string>* s) : prefix(std::move(p)), seen(s) {}
};

}  // namespace

TEST(RenderFields, ShapesAndGradientsAreWrittenThroughTheFieldVisitor) {
    SpriteRenderer sprite;
    std::map<std::string, std::string> seen;
    Writer writer{"", &seen};
    sprite.Fields(writer);
    for (const char* name : {"shape.shape", "shape.size", "shape.radius", "shape.points", "shape.fill", "shape.gradient",
                             "shape.outline.value.color", "image", "size", "color", "flipX", "flipY", "sortingOrder",
                             "maskInteraction"})
        EXPECT_TRUE(seen.count(name)) << name;
    const ShapeDesc& shape = sprite.sprite.shape;
    EXPECT_EQ(shape.kind, ShapeKind::Ellipse);
    EXPECT_EQ(shape.size, (Vector2{3, 1}));
    ASSERT_TRUE(shape.gradient);
    EXPECT_EQ(shape.gradient->bottom, (Color{0, 0, 1, 1}));
    ASSERT_TRUE(shape.outline);
    EXPECT_FLOAT_EQ(shape.outline->width, 0.25f);

    LineRenderer line;
    line.Fields(writer);
    ASSERT_TRUE(line.colorGradient);
    // The gradient was given a single key, so its colour must hold at 0.5 as well.
    EXPECT_EQ(line.Colors().Evaluate(0.5f), (Color{0, 1, 0, 1}));
}

TEST(RenderFields, TemplateJsonReadsTheSameShapeAsRenderData) {
    nlohmann::json shape = nlohmann::json::parse(R"({"shape": "roundedRect", "size": [2, 1], "radius": 0.2,
        "gradient": ["#fff", "#000"], "outline": {"color": "#123456", "width": 0.05}})");
    SpriteRenderer sprite;
    ReadFields(nlohmann::json{{"shape", shape}, {"color", "#ff000080"}, {"sortingOrder", 3}},
               [&](FieldVisitor& v) { sprite.Fields(v); }, {});
    // The same JSON goes through both readers, so a shape key that only one of them understands
    // makes this fail.
    EXPECT_EQ(sprite.sprite.shape, ShapeDesc::FromJson(shape));
    EXPECT_EQ(sprite.sortingOrder, 3);
    // The last two hex digits are alpha: 0x80 is 128 of 255, about 0.502.
    EXPECT_NEAR(sprite.color.a, 128 / 255.0f, 1e-6);

    LineRenderer line;
    ReadFields(nlohmann::json::parse(R"({"positionCount": 2, "colorGradient": [{"time": 0, "color": "#f00"},
        {"time": 1, "color": "#00f"}]})"), [&](FieldVisitor& v) { line.Fields(v); }, {});
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.Colors().Evaluate(1), (Color{0, 0, 1, 1}));

    try {
        // One colour is too few for a gradient, and the error has to name the field so that the
        // faulty entry can be found.
        ReadFields(nlohmann::json{{"shape", {{"gradient", {"#fff"}}}}}, [&](FieldVisitor& v) { sprite.Fields(v); }, {});
        // FAIL records the failure and returns from the test, so the catch below does not take it
        // for the expected error.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("gradient"), std::string::npos) << e.what();
    }
}
