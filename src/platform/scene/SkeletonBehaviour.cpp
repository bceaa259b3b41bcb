/*
 * Loads skeleton data, keeps a skeleton and its animation state together, and turns the posed
 * attachments into textured quads. Initialize and SetSkeletonData both end in Begin, which builds
 * the two objects and poses them at once; each update then advances the state and poses again.
 * DrawSkeleton reads that pose and places it through the Target its caller fills in. Parsed shapes
 * and region file paths are cached, failures included, so a bad attachment is not reported again
 * every frame.
 */
#include "platform/scene/SkeletonBehaviour.h"

#include <cmath>

#include "platform/assets/AssetErrors.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/AssetFiles.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/SpriteSource.h"

namespace vel {

std::shared_ptr<SkeletonData> AssetTraits<SkeletonData>::Load(const std::filesystem::path& file, std::string_view) {
    try {
        // Shared read-only by every skeleton made from it; the cache wants a plain pointer.
        return std::const_pointer_cast<SkeletonData>(SkeletonData::FromFile(file));
    } catch (const SkeletonDataError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

std::shared_ptr<const SkeletonData> LoadSkeletonAsset(const AssetPath& asset) {
    std::string error;
    // Looked up first so that a missing file throws with the lookup's own reason; the check after
    // the load covers a file that was found but gave no data.
    if (!FindAssetFile(asset.path, {".json"}, error)) throw SkeletonDataError("skeleton: " + error);
    auto data = Resources::Load<SkeletonData>(asset.path, error);
    if (!data) throw SkeletonDataError("skeleton '" + asset.path + "': " + error);
    return data;
}

void SkeletonBehaviour::Initialize(bool overwrite) {
    // A changed path falls through and rebuilds everything, so animation progress is lost and
    // references handed out earlier by skeleton() or state() dangle.
    if (skeleton_ && !overwrite && loadedAsset_ == skeletonDataAsset.path) return;
    if (skeletonDataAsset.empty()) {
        if (skeleton_ && !overwrite) return;  // data given in code
        throw SkeletonDataError(self_.Describe() + ": no skeletonDataAsset set");
    }
    // Loading comes before any member changes: if it throws, the old skeleton and old path remain,
    // and after a path change the next call tries again.
    Begin(LoadSkeletonAsset(skeletonDataAsset));
    loadedAsset_ = skeletonDataAsset.path;
}

void SkeletonBehaviour::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // With both paths empty, a later Initialize finds them equal and keeps this data instead of
    // loading over it.
    skeletonDataAsset = {};
    loadedAsset_.clear();
    Begin(std::move(data));
}

void SkeletonBehaviour::Begin(std::shared_ptr<const SkeletonData> data) {
    // Keys are attachment addresses, so an entry kept from earlier data could match a different
    // attachment. `regionFiles_` is keyed by image name and can stay.
    shapes_.clear();
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    state_->owner = self_.Describe();
    // Skin and starting track are set before Pose, so the first pose already includes them.
    if (!initialSkin.empty() && skeleton_->SetSkin(initialSkin)) skeleton_->SetSlotsToSetupPose();
    if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
    Pose();
}

Skeleton& SkeletonBehaviour::skeleton() {
    Initialize();
    return *skeleton_;
}

AnimationState& SkeletonBehaviour::state() {
    Initialize();
    return *state_;
}

void SkeletonBehaviour::Pose() {
    // World transforms are computed from what Apply has just written, so the order matters.
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonBehaviour::SkeletonFields(FieldVisitor& f) {
    f("skeletonDataAsset", skeletonDataAsset);
    f("initialSkin", initialSkin);
    f("startingAnimation", startingAnimation);
    f("startingLoop", startingLoop);
    f("timeScale", timeScale);
}

void SkeletonBehaviour::StartSkeleton() {
    // An accessor or SetSkeletonData may have built the skeleton before Start; its progress is
    // then left alone.
    if (skeleton_ || skeletonDataAsset.empty()) return;
    try {
        Initialize();
    } catch (const SkeletonDataError& e) {
        // Said once per object; the figure is left out and the rest of the scene goes on.
        AssetErrors::Report(self_.Describe() + ": " + e.what());
    }
}

void SkeletonBehaviour::UpdateSkeleton() {
    if (!skeleton_) return;
    // A delta of 0.02 at timeScale 0.5 advances the state by 0.01; timeScale 0 holds the pose.
    state_->Update(self_.engine().time().deltaTime * timeScale);
    Pose();
}

const ShapeDesc* SkeletonBehaviour::ShapeOf(const Attachment& attachment) {
    auto it = shapes_.find(&attachment);
    if (it == shapes_.end()) {
        std::optional<ShapeDesc> shape;
        try {
            shape = ShapeDesc::FromJson(attachment.shape);
        } catch (const std::exception& e) {
            Log::Errorf("{}: {}: attachment '{}': {}", self_.Describe(), skeleton_->Data().Source(), attachment.name,
                        DescribeShapeError(e));
        }
        // A failed parse is stored too, as an empty optional, which prevents a second parse and
        // log line. Map nodes do not move, so the returned pointer holds until Begin clears the
        // cache.
        it = shapes_.emplace(&attachment, std::move(shape)).first;
    }
    return it->second ? &*it->second : nullptr;
}

Texture SkeletonBehaviour::RegionTexture(RenderContext& context, const Attachment& attachment) {
    auto it = regionFiles_.find(attachment.image);
    if (it == regionFiles_.end()) {
        std::string error;
        auto file = FindAssetFile(attachment.image, {".png"}, error);
        if (!file)
            Log::Errorf("{}: {}: attachment '{}': {}", self_.Describe(), skeleton_->Data().Source(), attachment.name, error);
        it = regionFiles_.emplace(attachment.image, file ? file->string() : std::string()).first;
    }
    // An empty path marks an image that was not found; the empty texture makes DrawSkeleton skip
    // the quad.
    return it->second.empty() ? Texture{} : context.textures().File(it->second);
}

void SkeletonBehaviour::DrawSkeleton(RenderContext& context, const Target& target, Color tint) {
    if (!skeleton_) return;
    for (const SkeletonDrawItem& item : skeleton_->DrawList()) {
        const Attachment& a = *item.attachment;
        const ShapeDesc* shape = a.kind == AttachmentKind::Shape ? ShapeOf(a) : nullptr;
        if (a.kind == AttachmentKind::Shape && !shape) continue;
        Affine2 m = target.toTarget * item.transform;
        Vector2 box = shape ? shape->size : Vector2{a.width, a.height};
        QuadDraw quad;
        quad.center = target.toPixels(m.Translation());
        // A 2 by 1 box scaled by 1.5 at 100 pixels a target unit becomes 300 by 150 pixels.
        quad.size = {box.x * m.ScaleX() * target.pixelScale, box.y * m.ScaleY() * target.pixelScale};
        quad.rotation = m.RotationX() - target.rotationOffset;
        quad.flipY = m.Mirrors();  // a mirrored frame turns the picture's y axis over
        quad.tint = {item.color.r * tint.r, item.color.g * tint.g, item.color.b * tint.b, item.color.a * tint.a};
        // Shapes are requested at the quad's final pixel size, so the size has to be set before
        // this.
        quad.texture = shape ? context.textures().Shape(*shape, quad.size.x, quad.size.y) : RegionTexture(context, a);
        if (quad.texture) context.device().DrawQuad(quad);
    }
}

}  // namespace vel
