#include "platform/scene/DestructibleSprite.h"

#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/PngFile.h"
#include "platform/scene/AssetFiles.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/SpriteRenderer.h"

VEL_REGISTER_COMPONENT(vel::DestructibleSprite);

namespace vel {

void DestructibleSprite::StampAll(Engine& engine, const StampShape& shape, Vector2 centre, Vector2 size,
                                  float angleDeg, float hardness) {
    for (DestructibleSprite* d : engine.FindObjectsOfType<DestructibleSprite>())
        if (d->enabled()) d->Stamp(shape, centre, size, angleDeg, hardness);
}

std::optional<StampShape> DestructibleSprite::LoadStamp(const AssetPath& asset) {
    std::string error;
    auto file = FindAssetFile(asset.path, {".png"}, error);
    std::optional<PixelBuffer> pixels;
    if (file) pixels = LoadPngFile(file->string(), error);
    if (!pixels || pixels->empty()) {
        Log::Errorf("stamp shape: {}", error.empty() ? "'" + asset.path + "' has no pixels" : error);
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgba(pixels->data(), pixels->data() + pixels->pitch() * pixels->height());
    return StampShape::FromRgba(pixels->width(), pixels->height(), rgba);
}

SpriteRenderer* DestructibleSprite::Sprite() const { return gameObject().GetComponent<SpriteRenderer>(); }

DestructibleMask* DestructibleSprite::mask() {
    if (mask_ || failed_) return mask_.get();
    SpriteRenderer* sprite = Sprite();
    std::string error = "no SpriteRenderer on the object";
    std::optional<PixelBuffer> pixels;
    if (sprite) pixels = sprite->sprite.Pixels(bakePixelsPerUnit, error);
    if (!pixels || pixels->empty()) {
        failed_ = true;
        Log::Errorf("{}: cannot make the erasable picture: {}", Describe(), error);
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(pixels->data(), pixels->data() + pixels->pitch() * pixels->height());
    mask_ = std::make_unique<DestructibleMask>(pixels->width(), pixels->height(), std::move(rgba));
    return mask_.get();
}

void DestructibleSprite::Rebuild() {
    mask_.reset();
    failed_ = false;
    uploaded_.reset();
    mask();
}

Vector2 DestructibleSprite::WorldSize() const {
    SpriteRenderer* sprite = Sprite();
    if (!sprite || !mask_) return {0, 0};
    return sprite->sprite.BaseSize(mask_->Width(), mask_->Height());
}

void DestructibleSprite::Stamp(const StampShape& shape, Vector2 centre, Vector2 size, float angleDeg, float hardness) {
    DestructibleMask* m = mask();
    if (!m) return;
    SpriteRenderer* sprite = Sprite();
    FlatPose pose = FlatPose::Of(transform());
    bool mirrorX = (pose.scale.x < 0) != sprite->flipX, mirrorY = (pose.scale.y < 0) != sprite->flipY;
    // Into the picture's own frame (unrotated, unmirrored), where the mask's pixels lie.
    Vector2 d = centre - Vector2{pose.position.x, pose.position.y};
    float r = -pose.rotation * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    Vector2 local{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    float angle = angleDeg - pose.rotation;
    if (mirrorX) local.x = -local.x;
    if (mirrorY) local.y = -local.y;
    if (mirrorX != mirrorY) angle = -angle;
    Vector2 world = WorldSize();
    SpritePlacement placement{{0, 0}, {std::fabs(world.x * pose.scale.x), std::fabs(world.y * pose.scale.y)}, 0};
    m->StampWorld(shape, placement, local, size, angle, hardness);
}

float DestructibleSprite::RemainingAlphaRatio() {
    DestructibleMask* m = mask();
    return m ? m->RemainingAlphaRatio() : 0.0f;
}

std::optional<QuadDraw> DestructibleSprite::Quad(RenderContext& context, const FlatPose& pose) {
    DestructibleMask* m = mask();
    if (!m) return std::nullopt;
    RenderDevice& device = context.device();
    bool stale = !texture_ || device_ != &device || !device.IsAlive(texture_) || uploaded_ != m->Version();
    if (stale) {
        ReleaseTexture();
        PixelBuffer pixels(m->Width(), m->Height());
        std::vector<std::uint8_t> erased = m->MaskedPixels();
        std::memcpy(pixels.data(), erased.data(), erased.size());
        texture_ = device.CreateTexture(pixels);
        device_ = &device;
        uploaded_ = m->Version();
    }
    return SpriteSource::Place(context, pose, WorldSize(), texture_);
}

void DestructibleSprite::ReleaseTexture() {
    if (device_ && texture_ && device_->IsAlive(texture_)) device_->DestroyTexture(texture_);
    texture_ = {};
    device_ = nullptr;
}

void DestructibleSprite::OnDestroy() {
    // Only while the device that holds the texture is still the engine's: a replaced device took
    // its textures with it.
    if (engine().HasStatic<RenderSystem>() && RenderSystem::Of(engine()).device() == device_) ReleaseTexture();
}

void DestructibleSprite::Fields(FieldVisitor& f) { f("bakePixelsPerUnit", bakePixelsPerUnit); }

}  // namespace vel
