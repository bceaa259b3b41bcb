/*
 * Holds the layer names and a symmetric matrix of colliding pairs, one 32-bit row per layer. The
 * table is reached through its engine, and the static LayerMask helpers look names up in the
 * current engine's table. Each accepted change of the matrix raises a version number, which
 * PhysicsWorld compares when it syncs to decide whether existing contacts must be filtered again.
 */
#include "platform/physics/PhysicsLayers.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vel {

PhysicsLayers::PhysicsLayers() {
    // The engine's built-in layers, and the obstacles that end a drawn stroke.
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    names_[8] = "CantDrawOver";
    collides_.fill(~0u);
}

PhysicsLayers& PhysicsLayers::Of(Engine& engine) { return engine.Static<PhysicsLayers>(); }

PhysicsLayers& PhysicsLayers::Current() { return Of(Engine::Current()); }

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

std::string PhysicsLayers::LayerToName(int layer) const {
    if (!Valid(layer)) {
        Log::Errorf("physics layer {} is outside 0..{}", layer, kCount - 1);
        return {};
    }
    return names_[layer];
}

bool PhysicsLayers::SetLayerName(int layer, std::string name) {
    if (!Valid(layer)) {
        Log::Errorf("cannot name physics layer {} '{}': layers are 0..{}", layer, name, kCount - 1);
        return false;
    }
    int existing = NameToLayer(name);
    // Giving a layer the name it already has is accepted. An empty name is found nowhere, so
    // several layers can be unnamed.
    if (existing >= 0 && existing != layer) {
        Log::Errorf("cannot name physics layer {} '{}': layer {} already has that name", layer, name, existing);
        return false;
    }
    names_[layer] = std::move(name);
    return true;
}

bool PhysicsLayers::Collides(int a, int b) const {
    if (!Valid(a) || !Valid(b)) return false;
    // The shift binds before the mask: with row 0b101, b = 2 gives 1 and b = 1 gives 0.
    return (collides_[a] >> b & 1u) != 0;
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!Valid(a) || !Valid(b)) {
        Log::Errorf("cannot change the collision of physics layers {} and {}: layers are 0..{}", a, b, kCount - 1);
        return;
    }
    if (ignore) {
        // Both rows change together, so Collides(a, b) and Collides(b, a) agree.
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    } else {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    }
    // Goes up even when the bits already had this value; the price is one extra refilter.
    ++version_;
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) const { return Valid(layer) ? collides_[layer] : 0u; }

int LayerMask::NameToLayer(std::string_view name) { return PhysicsLayers::Current().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return PhysicsLayers::Current().LayerToName(layer); }

std::int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    const PhysicsLayers& layers = PhysicsLayers::Current();
    std::uint32_t bits = 0;
    for (std::string_view name : names) {
        int layer = layers.NameToLayer(name);
        if (layer < 0) Log::Errorf("no physics layer is named '{}'", name);
        else bits |= 1u << layer;
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace vel
