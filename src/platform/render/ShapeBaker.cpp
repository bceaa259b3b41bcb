/*
 * Turns a shape into pixels by measuring each pixel centre's signed distance to the shape's edge.
 * Bake converts that distance from local units to pixels, and Coverage turns it into alpha and
 * into the blend between outline and fill.
 */
#include "platform/render/ShapeBaker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vel {
namespace {

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Shrinks the box by the radius, measures to that and takes the radius off again. With half (10,
// 5) and radius 2, the point (12, 0) gives q = (4, -3) and a distance of 2.
float RoundedBoxDistance(Vector2 p, Vector2 half, float radius) {
    radius = std::min({radius, half.x, half.y});
    Vector2 q{std::fabs(p.x) - half.x + radius, std::fabs(p.y) - half.y + radius};
    Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Not exact away from the edge, but exact on it and smooth, which is all coverage needs.
float EllipseDistance(Vector2 p, Vector2 radii) {
    Vector2 k0v{p.x / radii.x, p.y / radii.y};
    Vector2 k1v{p.x / (radii.x * radii.x), p.y / (radii.y * radii.y)};
    float k1 = Length(k1v);
    // At the centre the divisor below vanishes, so the shorter radius stands in as the depth.
    if (k1 < 1e-12f) return -std::min(radii.x, radii.y);
    float k0 = Length(k0v);
    return k0 * (k0 - 1.0f) / k1;
}

// Distance to the nearest edge, signed by the even-odd rule, so self-crossing outlines still fill.
float PolygonDistance(Vector2 p, const std::vector<Vector2>& v) {
    // Needs at least one point. Squared distances are compared, with a single root at the end.
    float best = Vector2::Dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        float len2 = Vector2::Dot(e, e);
        // A repeated point makes an edge of no length; t = 0 then measures to the point itself.
        float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(w, e) / len2) : 0.0f;
        Vector2 b = w - e * t;
        best = std::min(best, Vector2::Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Flips when the edge crosses p's horizontal line on one side. The half-open comparison
        // counts a shared corner once.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(best);
}

// An edge through the pixel's centre gives 0.5; half a pixel further in or out gives 1 or 0.
float Coverage(float distancePx) { return Mathf::Clamp01(0.5f - distancePx); }

}  // namespace

float ShapeBaker::Distance(const ShapeDesc& shape, Vector2 p) {
    Vector2 half = shape.size * 0.5f;
    switch (shape.kind) {
        case ShapeKind::Rect: return RoundedBoxDistance(p, half, 0);
        case ShapeKind::RoundedRect: return RoundedBoxDistance(p, half, shape.radius);
        case ShapeKind::Circle: return Length(p) - half.x;
        case ShapeKind::Ellipse: return EllipseDistance(p, half);
        case ShapeKind::Polygon: return PolygonDistance(p, shape.points);
    }
    return 1;
}

PixelBuffer ShapeBaker::Bake(const ShapeDesc& shape, int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("ShapeBaker: cannot bake " + std::string(ShapeKindName(shape.kind)) + " at " +
                                    std::to_string(width) + "x" + std::to_string(height) + " pixels");
    shape.Validate();
    PixelBuffer out(width, height);
    const float unitsPerPxX = shape.size.x / width, unitsPerPxY = shape.size.y / height;
    // One scale for distances: exact when the bake keeps the shape's aspect, close otherwise.
    const float pxPerUnit = 1.0f / std::sqrt(unitsPerPxX * unitsPerPxY);
    const float outlinePx = shape.outline ? shape.outline->width * pxPerUnit : 0.0f;
    for (int y = 0; y < height; ++y) {
        float t = (y + 0.5f) / height;
        Color fill = shape.gradient ? Color::Lerp(shape.gradient->top, shape.gradient->bottom, t) : shape.fill;
        // Row 0 is the top of the image, while local y points up.
        float ly = shape.size.y * 0.5f - (y + 0.5f) * unitsPerPxY;
        for (int x = 0; x < width; ++x) {
            Vector2 p{(x + 0.5f) * unitsPerPxX - shape.size.x * 0.5f, ly};
            float d = Distance(shape, p) * pxPerUnit;
            Color c = fill;
            // The outline lies inside the edge: at 5 px wide, d = -3 shows the outline colour and
            // d = -8 the fill.
            if (outlinePx > 0) c = Color::Lerp(shape.outline->color, fill, Coverage(d + outlinePx));
            c.a *= Coverage(d);
            out.set(x, y, Rgba8::From(c));
        }
    }
    return out;
}

}  // namespace vel
