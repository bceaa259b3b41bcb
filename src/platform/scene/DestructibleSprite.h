#pragma once
// Makes the SpriteRenderer on the same object erasable: an alpha mask over the sprite's pixels
// that stamps rub away, drawn with the erased pixels transparent.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/destructible/DestructibleMask.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/SpriteSource.h"

namespace vel {

class SpriteRenderer;

class DestructibleSprite : public Component {
public:
    /// Resolution of the mask for a shape sprite (a bitmap uses its own pixels).
    float bakePixelsPerUnit = 64;

    /// Stamps every active destructible sprite of the engine, whatever its layer: `shape`
    /// stretched over `size` world units at world `centre`, turned `angleDeg` counter-clockwise,
    /// erasing by `hardness` (0..1).
    static void StampAll(Engine& engine, const StampShape& shape, Vector2 centre, Vector2 size, float angleDeg,
                         float hardness);
    /// The alpha of a PNG asset as a stamp shape; nothing, with an error line, when it cannot be read.
    static std::optional<StampShape> LoadStamp(const AssetPath& asset);

    /// Same as StampAll, on this sprite only.
    void Stamp(const StampShape& shape, Vector2 centre, Vector2 size, float angleDeg, float hardness);
    /// Solid pixels now ÷ solid pixels before any erasing; 0 when the sprite has no picture.
    float RemainingAlphaRatio();
    /// The mask, built from the sprite renderer's picture on first use; null (one error line)
    /// when there is no sprite renderer or its picture cannot be read.
    DestructibleMask* mask();
    /// Builds the mask again from the current picture (after the sprite changes).
    void Rebuild();

    /// The erased picture at `pose`, re-uploaded only when a stamp has changed it.
    std::optional<QuadDraw> Quad(RenderContext& context, const FlatPose& pose);

    void Awake() override { mask(); }
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override;

private:
    SpriteRenderer* Sprite() const;
    Vector2 WorldSize() const;
    void ReleaseTexture();

    std::unique_ptr<DestructibleMask> mask_;
    bool failed_ = false;  ///< the picture could not be read; said once, not retried every frame
    RenderDevice* device_ = nullptr;  ///< the device holding texture_
    Texture texture_;
    std::optional<std::uint64_t> uploaded_;  ///< mask version in texture_
};

}  // namespace vel
