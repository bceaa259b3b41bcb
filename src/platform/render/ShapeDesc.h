#pragma once
// A vector shape described in data: what a sprite renderer, UI image or skeleton attachment
// draws when it has no bitmap. Baked once per pixel size by ShapeBaker, drawn as a texture.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace vel {

enum class ShapeKind { Rect, RoundedRect, Circle, Ellipse, Polygon };

struct ShapeOutline {
    Color color = Color::black();
    float width = 0;  ///< local units, drawn inside the shape's edge
    bool operator==(const ShapeOutline&) const = default;
};

struct ShapeGradient {
    Color top, bottom;
    bool operator==(const ShapeGradient&) const = default;
};

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Rect;
    Vector2 size{1, 1};            ///< local units; the texture covers this box
    float radius = 0;              ///< corner radius of a rounded rect, local units
    std::vector<Vector2> points;   ///< polygon corners, local units around the centre, y up
    Color fill = Color::white();
    std::optional<ShapeGradient> gradient;  ///< when set, replaces fill (top to bottom of the box)
    std::optional<ShapeOutline> outline;

    bool operator==(const ShapeDesc&) const = default;

    /// Reads e.g. {"shape":"roundedRect","size":[2,1],"radius":0.2,"gradient":["#fff","#000"],
    /// "outline":{"color":"#000","width":0.05}}. A polygon without "size" gets the smallest box
    /// centred on its origin that holds its points. Throws FieldError naming the bad field.
    static ShapeDesc FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;
    /// Throws FieldError if the values cannot be baked (sizes, radius, polygon points).
    void Validate() const;
};

std::string_view ShapeKindName(ShapeKind kind);

struct ShapeDescHash {
    std::size_t operator()(const ShapeDesc& shape) const;
};

}  // namespace vel
