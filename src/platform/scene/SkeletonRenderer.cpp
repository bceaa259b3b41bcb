/*
 * Carries a skeleton component from asset to screen, while subclasses supply the mapping to pixels
 * through MapTarget. Start and the accessors go through Initialize, which loads the data and hands
 * it to Begin; Begin replaces skeleton and state together and poses them. Update advances the
 * state and poses again, and Draw turns the current pose into quads. Until a skeleton exists,
 * Update and Draw do nothing.
 */
#include "platform/scene/SkeletonRenderer.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/FieldError.h"
#include "platform/scene/AssetFiles.h"
#include "platform/scene/RenderSystem.h"

namespace vel {

std::shared_ptr<const SkeletonData> LoadSkeletonAsset(const Engine& engine, const AssetPath& asset) {
    std::string error;
    auto file = FindAssetFile(engine, asset.path, {".json"}, error);
    // Only the lookup failure is worded here; errors thrown by FromFile reach the caller
    // unchanged.
    if (!file) throw SkeletonDataError("skeleton: " + error);
    return SkeletonData::FromFile(*file);
}

void SkeletonRenderer::Initialize(bool overwrite) {
    if (skeleton_ && !overwrite && loadedAsset_ == skeletonDataAsset.path) return;
    if (skeletonDataAsset.empty()) {
        // Data given in code normally returns above, since both paths are then empty. This line
        // also keeps a loaded skeleton whose asset path was cleared afterwards.
        if (skeleton_ && !overwrite) return;  // data given in code
        throw SkeletonDataError(Describe() + ": no skeletonDataAsset set");
    }
    Begin(LoadSkeletonAsset(engine(), skeletonDataAsset));
    loadedAsset_ = skeletonDataAsset.path;
}

void SkeletonRenderer::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // No asset is left to start from after this, so Initialize(true) throws until a path is set
    // again.
    skeletonDataAsset = {};
    loadedAsset_.clear();
    Begin(std::move(data));
}

void SkeletonRenderer::Begin(std::shared_ptr<const SkeletonData> data) {
    // Shapes are cached by attachment address, which means nothing once other data is in use.
    shapes_.clear();
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    // Copied here and not on update, so a later change to `color` shows only after the next Begin.
    skeleton_->color = color;
    if (!initialSkin.empty() && skeleton_->SetSkin(initialSkin)) skeleton_->SetSlotsToSetupPose();
    if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
    Pose();
}

Skeleton& SkeletonRenderer::skeleton() {
    Initialize();
    return *skeleton_;
}

AnimationState& SkeletonRenderer::state() {
    Initialize();
    return *state_;
}

void SkeletonRenderer::Pose() {
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonRenderer::Start() {
    // A load error is not caught here; it leaves Start as a SkeletonDataError.
    if (!skeleton_ && !skeletonDataAsset.empty()) Initialize();
}

void SkeletonRenderer::Update() {
    if (!skeleton_) return;
    // State time moves first and Pose then applies it, so Draw sees this frame's pose and not the
    // previous one.
    state_->Update(engine().time().deltaTime * timeScale);
    Pose();
}

const ShapeDesc* SkeletonRenderer::ShapeOf(const Attachment& attachment) {
    auto it = shapes_.find(&attachment);
    if (it == shapes_.end()) {
        std::optional<ShapeDesc> shape;
        try {
            shape = ShapeDesc::FromJson(attachment.shape);
        } catch (const FieldError& e) {
            Log::Errorf("{}: {}: attachment '{}': shape: {}", Describe(), skeleton_->Data().Source(), attachment.name,
                        e.what());
        }
        // Storing the empty result of a failed parse keeps Draw from parsing and logging it again
        // each frame.
        it = shapes_.emplace(&attachment, std::move(shape)).first;
    }
    return it->second ? &*it->second : nullptr;
}

Texture SkeletonRenderer::RegionTexture(RenderContext& context, const Attachment& attachment) {
    auto it = regionFiles_.find(attachment.image);
    if (it == regionFiles_.end()) {
        std::string error;
        auto file = FindAssetFile(engine(), attachment.image, {".png"}, error);
        if (!file) Log::Errorf("{}: {}: attachment '{}': {}", Describe(), skeleton_->Data().Source(), attachment.name, error);
        // A missing file is remembered as an empty string, so a file added later is not picked up
        // by this component.
        it = regionFiles_.emplace(attachment.image, file ? file->string() : std::string()).first;
    }
    return it->second.empty() ? Texture{} : context.textures().File(it->second);
}

void SkeletonRenderer::Draw(RenderContext& context) {
    if (!skeleton_) return;
    Target target = MapTarget(context);
    for (const SkeletonDrawItem& item : skeleton_->DrawList()) {
        const Attachment& a = *item.attachment;
        Affine2 m = target.toTarget * item.transform;
        const ShapeDesc* shape = a.kind == AttachmentKind::Shape ? ShapeOf(a) : nullptr;
        // A region also has a null shape, so the kind is tested too; only shapes that failed to
        // parse are skipped here.
        if (a.kind == AttachmentKind::Shape && !shape) continue;
        Vector2 box = shape ? shape->size : Vector2{a.width, a.height};
        QuadDraw quad;
        quad.center = target.toPixels(m.Translation());
        quad.size = {box.x * m.ScaleX() * target.pixelScale, box.y * m.ScaleY() * target.pixelScale};
        // The offset turns the quad into the output's frame: 45 degrees with an offset of 15 is
        // drawn at 30.
        quad.rotation = m.RotationX() - target.rotationOffset;
        quad.flipY = m.Mirrors();  // a mirrored frame turns the picture's y axis over
        quad.tint = item.color;
        // The shape texture depends on the pixel size computed above, so a change of scale asks
        // for a different size.
        quad.texture = shape ? context.textures().Shape(*shape, quad.size.x, quad.size.y) : RegionTexture(context, a);
        if (quad.texture) context.device().DrawQuad(quad);
    }
}

void SkeletonRenderer::Fields(FieldVisitor& f) {
    f("skeletonDataAsset", skeletonDataAsset);
    f("initialSkin", initialSkin);
    f("startingAnimation", startingAnimation);
    f("startingLoop", startingLoop);
    f("timeScale", timeScale);
    f("color", color);
    Renderer::Fields(f);
}

}  // namespace vel
