#pragma once
// The 32 named physics layers of the game and which pairs of them collide.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace vel {

class Engine;

class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    PhysicsLayers();
    /// The engine's table (reset with each engine).
    static PhysicsLayers& Of(Engine& engine);
    static PhysicsLayers& Current();

    /// -1 when no layer has this name.
    int NameToLayer(std::string_view name) const;
    /// "" for an unnamed layer; an error line and "" outside 0..31.
    std::string LayerToName(int layer) const;
    /// Names a layer; refused with an error line outside 0..31 or when another layer has the name.
    bool SetLayerName(int layer, std::string name);

    /// All pairs collide until told otherwise.
    bool Collides(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// Bits of the layers that `layer` collides with.
    std::uint32_t CollisionMask(int layer) const;
    /// Goes up with every change of the matrix, so the world knows to filter its contacts again.
    std::uint64_t version() const { return version_; }

private:
    static bool Valid(int layer) { return layer >= 0 && layer < kCount; }
    std::array<std::string, kCount> names_;
    std::array<std::uint32_t, kCount> collides_;
    std::uint64_t version_ = 0;
};

/// A set of layers as bits (layer n is bit n), as the game's fields and queries hold it.
struct LayerMask {
    std::int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::int32_t bits) : value(bits) {}  // NOLINT: masks and ints mix freely in the game
    constexpr operator std::int32_t() const { return value; }  // NOLINT
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < PhysicsLayers::kCount && (static_cast<std::uint32_t>(value) >> layer & 1u);
    }

    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    /// Bits of the named layers; an unknown name gets an error line and adds nothing.
    static std::int32_t GetMask(std::initializer_list<std::string_view> names);
    template <class... Names> static std::int32_t GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
};

}  // namespace vel

/// In templates a mask is its integer value.
template <> struct vel::FieldAdapter<vel::LayerMask> {
    static vel::FieldRef Make(vel::LayerMask& mask) {
        return vel::field::Int{[&mask] { return static_cast<std::int64_t>(mask.value); },
                               [&mask](std::int64_t v) { mask.value = static_cast<std::int32_t>(v); },
                               std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    }
};
