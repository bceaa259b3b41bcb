/*
 * Reads shapes from JSON, checks them, writes them back and hashes them. FromJson builds the
 * fields with small readers that name the offending field in a FieldError, then runs Validate for
 * the rules that span several fields. The readers check JSON types and array lengths, while ranges
 * and finite values are left to Validate.
 */
#include "platform/render/ShapeDesc.h"
#include "platform/assets/JsonLimits.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "platform/render/ColorJson.h"
#include "platform/render/FieldError.h"

namespace vel {
namespace {

using nlohmann::json;

// Serves both directions, so a name that can be read is also the one written. The error text in
// KindFromJson lists the names separately and has to be kept in step.
constexpr std::array<std::pair<ShapeKind, std::string_view>, 5> kKindNames{{
    {ShapeKind::Rect, "rect"},
    {ShapeKind::RoundedRect, "roundedRect"},
    {ShapeKind::Circle, "circle"},
    {ShapeKind::Ellipse, "ellipse"},
    {ShapeKind::Polygon, "polygon"},
}};

ShapeKind KindFromJson(const json& value) {
    if (!value.is_string()) throw FieldError("shape", "expected a shape name, got " + JsonQuote(value));
    auto name = value.get<std::string>();
    for (auto [kind, text] : kKindNames)
        if (text == name) return kind;
    throw FieldError("shape", "unknown shape '" + name + "' (rect, roundedRect, circle, ellipse, polygon)");
}

float NumberFromJson(const json& value, const std::string& field) {
    if (!value.is_number()) throw FieldError(field, "expected a number, got " + JsonQuote(value));
    return value.get<float>();
}

Vector2 PairFromJson(const json& value, const std::string& field) {
    if (!value.is_array() || value.size() != 2) throw FieldError(field, "expected [x, y], got " + JsonQuote(value));
    return {NumberFromJson(value[0], field), NumberFromJson(value[1], field)};
}

// The index goes into the field name, so a bad third point is reported as points[2].
std::vector<Vector2> PointsFromJson(const json& value) {
    if (!value.is_array()) throw FieldError("points", "expected an array of [x, y]");
    std::vector<Vector2> points;
    for (std::size_t i = 0; i < value.size(); ++i) points.push_back(PairFromJson(value[i], "points[" + std::to_string(i) + "]"));
    return points;
}

// The width is required, while a missing colour keeps the struct's default.
ShapeOutline OutlineFromJson(const json& value) {
    if (!value.is_object()) throw FieldError("outline", "expected {\"color\": ..., \"width\": ...}");
    ShapeOutline outline;
    for (auto& [key, item] : value.items()) {
        if (key == "color") outline.color = ColorFromJson(item, "outline.color");
        else if (key == "width") outline.width = NumberFromJson(item, "outline.width");
        else throw FieldError("outline." + key, "unknown field");
    }
    if (!value.contains("width")) throw FieldError("outline.width", "missing");
    return outline;
}

ShapeGradient GradientFromJson(const json& value) {
    if (!value.is_array() || value.size() != 2) throw FieldError("gradient", "expected [top colour, bottom colour]");
    return {ColorFromJson(value[0], "gradient[0]"), ColorFromJson(value[1], "gradient[1]")};
}

// The box is centred on the origin, not fitted to the points: (0,0), (3,1) and (-1,2) reach 3 and
// 2 from the centre and give 6x4. Without points the box is zero, which Validate rejects.
Vector2 PolygonBox(const std::vector<Vector2>& points) {
    Vector2 half;
    for (auto p : points) half = {std::max(half.x, std::fabs(p.x)), std::max(half.y, std::fabs(p.y))};
    return half * 2;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Each step mixes the seed so far into the next, so the order of the calls matters: swapping two
// values normally changes the hash.
void HashMix(std::size_t& seed, float v) { seed ^= std::hash<float>{}(v) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }
void HashMix(std::size_t& seed, Color c) { HashMix(seed, c.r); HashMix(seed, c.g); HashMix(seed, c.b); HashMix(seed, c.a); }

}  // namespace

std::string_view ShapeKindName(ShapeKind kind) {
    for (auto [k, text] : kKindNames)
        if (k == kind) return text;
    return "?";
}

// Keys may come in any order, and an unknown one is an error, so a misspelt field is not silently
// ignored.
ShapeDesc ShapeDesc::FromJson(const json& value) {
    if (!value.is_object()) throw FieldError("shape", "expected an object, got " + JsonQuote(value));
    if (!value.contains("shape")) throw FieldError("shape", "missing");
    ShapeDesc shape;
    for (auto& [key, item] : value.items()) {
        if (key == "shape") shape.kind = KindFromJson(item);
        else if (key == "size") shape.size = PairFromJson(item, "size");
        else if (key == "radius") shape.radius = NumberFromJson(item, "radius");
        else if (key == "points") shape.points = PointsFromJson(item);
        else if (key == "fill") shape.fill = ColorFromJson(item, "fill");
        else if (key == "gradient") shape.gradient = GradientFromJson(item);
        else if (key == "outline") shape.outline = OutlineFromJson(item);
        else throw FieldError(key, "unknown field");
    }
    // Done after the loop, when the points are known whatever the key order. A size given in the
    // JSON is kept as it is.
    if (shape.kind == ShapeKind::Polygon && !value.contains("size")) shape.size = PolygonBox(shape.points);
    shape.Validate();
    return shape;
}

void ShapeDesc::Validate() const {
    // The finite test is needed beside the comparisons, because NaN <= 0 is false and would pass.
    if (!Finite(size) || size.x <= 0 || size.y <= 0) throw FieldError("size", "width and height must be positive");
    // The tolerance grows with the size: a circle 100 wide may differ by 0.0001 in height.
    // ShapeBaker takes the radius from the width alone.
    if (kind == ShapeKind::Circle && std::fabs(size.x - size.y) > 1e-6f * std::max(size.x, size.y))
        throw FieldError("size", "a circle needs equal width and height (use an ellipse)");
    if (!std::isfinite(radius) || radius < 0) throw FieldError("radius", "must be zero or more");
    // Radius and points are refused on kinds that ignore them, so a wrong kind shows up as an
    // error. ToJson can then leave them out without losing anything.
    if (kind != ShapeKind::RoundedRect && radius != 0) throw FieldError("radius", "only a roundedRect has a corner radius");
    if (kind == ShapeKind::Polygon) {
        if (points.size() < 3) throw FieldError("points", "a polygon needs at least 3 points");
        for (std::size_t i = 0; i < points.size(); ++i)
            if (!Finite(points[i])) throw FieldError("points[" + std::to_string(i) + "]", "must be finite");
    } else if (!points.empty()) {
        throw FieldError("points", "only a polygon has points");
    }
    // Zero is allowed and bakes like a shape without an outline.
    if (outline && (!std::isfinite(outline->width) || outline->width < 0))
        throw FieldError("outline.width", "must be zero or more");
}

// Size is written even for a polygon whose box came from its points, so reading it back does not
// derive it again. Radius and points appear just for the kind that may have them.
json ShapeDesc::ToJson() const {
    json out = json::object();
    out["shape"] = std::string(ShapeKindName(kind));
    out["size"] = {size.x, size.y};
    if (kind == ShapeKind::RoundedRect) out["radius"] = radius;
    if (kind == ShapeKind::Polygon) {
        out["points"] = json::array();
        for (auto p : points) out["points"].push_back({p.x, p.y});
    }
    out["fill"] = ColorToJson(fill);
    if (gradient) out["gradient"] = {ColorToJson(gradient->top), ColorToJson(gradient->bottom)};
    if (outline) out["outline"] = {{"color", ColorToJson(outline->color)}, {"width", outline->width}};
    return out;
}

// An absent gradient or outline adds nothing to the seed. Different shapes can share a hash, so a
// lookup still has to compare them. Points are mixed in order, so the same polygon listed from
// another corner normally hashes differently.
std::size_t ShapeDescHash::operator()(const ShapeDesc& shape) const {
    std::size_t seed = static_cast<std::size_t>(shape.kind);
    HashMix(seed, shape.size.x);
    HashMix(seed, shape.size.y);
    HashMix(seed, shape.radius);
    for (auto p : shape.points) { HashMix(seed, p.x); HashMix(seed, p.y); }
    HashMix(seed, shape.fill);
    if (shape.gradient) { HashMix(seed, shape.gradient->top); HashMix(seed, shape.gradient->bottom); }
    if (shape.outline) { HashMix(seed, shape.outline->color); HashMix(seed, shape.outline->width); }
    return seed;
}

}  // namespace vel
