/*
 * Turns an outline of points into convex shapes for the physics world. SetPoints checks and stores
 * the outline, then calls ShapeChanged; BuildShapes later shifts the points by the offset, winds
 * them counter-clockwise and hands the sink either the whole ring or the triangles that
 * Triangulate cuts from it. The convexity and ear tests rely on that winding, so it has to be
 * fixed before they run.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace vel {
namespace {
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for a counter-clockwise ring. The default unit square adds 0.5 for each
// of its four edges, so the result is 2 * 0.5 = 1.
float SignedArea(const std::vector<Vector2>& p) {
    float area = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

bool IsConvex(const std::vector<Vector2>& ccw) {
    for (std::size_t i = 0; i < ccw.size(); ++i)
        if (Cross(ccw[i], ccw[(i + 1) % ccw.size()], ccw[(i + 2) % ccw.size()]) < 0) return false;
    return true;
}

// Expects a, b, c counter-clockwise. A point on an edge counts as inside, so a vertex that merely
// touches a candidate ear blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

/// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::array<Vector2, 3>> Triangulate(std::vector<Vector2> ring) {
    std::vector<std::array<Vector2, 3>> out;
    std::size_t guard = ring.size() * ring.size() + 8;
    // Each pass removes one vertex or leaves the loop, so a ring of n points that is cut
    // completely yields n - 2 triangles, the last one added after the loop.
    while (ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size() && !clipped; ++i) {
            std::size_t n = ring.size();
            Vector2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
                if (InTriangle(ring[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break;  // self-intersecting outline: keep what was cut
    }
    if (ring.size() == 3) out.push_back({ring[0], ring[1], ring[2]});
    return out;
}
}  // namespace

PolygonCollider2D::PolygonCollider2D() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

bool PolygonCollider2D::SetPoints(const std::vector<Vector2>& points) {
    if (points.size() < 3) {
        Log::Errorf("polygon collider of {}: {} point(s) given, a polygon needs at least 3", Describe(), points.size());
        return false;
    }
    // Every point is checked before anything is stored, so a refused call leaves the old outline
    // in place.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            Log::Errorf("polygon collider of {}: point {} is not a finite number", Describe(), i);
            return false;
        }
    points_ = points;
    ShapeChanged();
    return true;
}

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
    std::vector<Vector2> ring;
    for (Vector2 p : points_) ring.push_back(p + offset());
    if (SignedArea(ring) < 0) std::reverse(ring.begin(), ring.end());
    // Box2D polygons must be convex and hold at most 8 vertices by default; a convex ring of 9
    // points is therefore triangulated too.
    if (ring.size() <= 8 && IsConvex(ring)) {
        sink.Polygon(ring);
        return;
    }
    for (auto& t : Triangulate(ring)) sink.Polygon({t[0], t[1], t[2]});
}

void PolygonCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("points", points_);
}

VEL_REGISTER_COMPONENT(vel::PolygonCollider2D);

}  // namespace vel
