#include "platform/scene/RenderFields.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/scene/LineRenderer.h"
#include "platform/scene/SpriteRenderer.h"

using namespace vel;

namespace {

// Writes a few values by dotted field name, the way a template reader walks the fields.
struct Writer : FieldVisitor {
    std::string prefix;
    std::map<std::string, std::string>* seen;

    void Visit(std::string_view name, FieldRef ref) override {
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
                    if (path == "shape.gradient") f.resize(2);
                    if (path == "colorGradient.value") f.resize(1);
                    Writer inner{path + "[]", seen};
                    for (std::size_t i = 0; i < f.size(); ++i) f.visitElement(inner, i);
                } else if constexpr (std::is_same_v<F, field::Rgba>) {
                    if (path == "shape.gradient[]") *f.value = {0, 0, 1, 1};
                    if (path == "colorGradient.value[].color") *f.value = {0, 1, 0, 1};
                } else if constexpr (std::is_same_v<F, field::Optional>) {
                    f.setPresent(true);
                    Writer inner{path, seen};
                    f.visitValue(inner, "value");
                } else if constexpr (std::is_same_v<F, field::Float>) {
                    if (path == "shape.outline.value.width") f.set(0.25);
                } else if constexpr (std::is_same_v<F, field::Record>) {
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
    EXPECT_EQ(line.Colors().Evaluate(0.5f), (Color{0, 1, 0, 1}));
}

TEST(RenderFields, AGradientOfOtherThanTwoColoursNamesTheField) {
    ShapeDesc shape;
    auto ref = MakeFieldRef(shape);
    struct Finder : FieldVisitor {
        void Visit(std::string_view name, FieldRef r) override {
            if (name == "gradient") std::get<field::List>(r).resize(3);
        }
    } finder;
    try {
        std::get<field::Record>(ref).fields(finder);
        FAIL() << "no error";
    } catch (const FieldError& e) {
        EXPECT_EQ(e.field(), "gradient");
    }
}
