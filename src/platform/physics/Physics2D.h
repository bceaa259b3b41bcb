#pragma once
// Queries of the current engine's physics world, and its global settings.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsLayers.h"

namespace vel {

class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;          ///< world units
    Vector2 normal;         ///< unit, out of the collider that was hit
    float distance = 0;     ///< along the cast; 0 when it starts inside the collider
    float fraction = 0;     ///< distance ÷ the cast's length
    Rigidbody2D* rigidbody = nullptr;  ///< the collider's body, or null when static
    Transform* transform = nullptr;    ///< the collider's transform; valid while the collider lives

    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr std::int32_t AllLayers = ~0;
    /// Everything but "Ignore Raycast" (layer 2).
    static constexpr std::int32_t DefaultRaycastLayers = ~(1 << 2);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector2 gravity();
    static void set_gravity(Vector2 gravity);

    /// The first collider along the ray. A cast that starts inside colliders hits, at distance 0,
    /// the one drawn on top there; with a zero direction or distance only that point is tested.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                               std::int32_t layerMask = DefaultRaycastLayers);
    /// The first collider that a circle of `radius` touches when moved from `origin` along
    /// `direction`; one it overlaps at the start is hit at distance 0.
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Infinity,
                                   std::int32_t layerMask = DefaultRaycastLayers);
    /// The collider containing the point that is drawn on top, or null.
    static Collider2D* OverlapPoint(Vector2 point, std::int32_t layerMask = DefaultRaycastLayers);
    /// Every collider containing the point, topmost first.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, std::int32_t layerMask = DefaultRaycastLayers);

    /// Drawn on top: the higher sorting order of the renderer on the collider's object or its
    /// nearest ancestor (0 without one), then nearer the camera (smaller z), then later in the hierarchy.
    static bool DrawnAbove(const Collider2D& a, const Collider2D& b);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Moves bodies and shapes to where code put their transforms (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace vel
