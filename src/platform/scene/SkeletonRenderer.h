#pragma once
// What the world and UI skeleton components share: the skeleton asset and start settings, the
// animation state advanced every frame in scaled time, and drawing the attachments (shapes baked
// through the texture cache, regions as PNG assets).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/ShapeDesc.h"
#include "platform/scene/Renderer.h"
#include "platform/skeleton/Affine2.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"

namespace vel {

/// Reads a skeleton asset ("Skeletons/Sample") from the engine's asset roots. Throws
/// SkeletonDataError naming the asset when it is missing or bad.
std::shared_ptr<const SkeletonData> LoadSkeletonAsset(const Engine& engine, const AssetPath& asset);

class SkeletonRenderer : public Renderer {
public:
    AssetPath skeletonDataAsset;
    /// Skin set before the first frame; empty: the default skin only.
    std::string initialSkin;
    /// Played on track 0 from the first frame when set.
    std::string startingAnimation;
    bool startingLoop = false;
    /// Multiplies the frame's delta time for this skeleton.
    float timeScale = 1;
    /// The skeleton's tint at start (then `skeleton().color`).
    Color color = Color::white();

    /// Loads the asset and applies the start settings, once; `overwrite` starts again from the
    /// asset. Throws SkeletonDataError when the asset cannot be read. The accessors below call it.
    void Initialize(bool overwrite = false);
    /// Uses data already loaded (tests, tools) instead of the asset, and starts again.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    bool valid() const { return skeleton_ != nullptr; }

    Skeleton& skeleton();
    AnimationState& state();
    AnimationState& animationState() { return state(); }
    const SkeletonData& skeletonData() { return skeleton().Data(); }

    void Start() override;
    void Update() override;
    void Draw(RenderContext& context) override;
    void Fields(FieldVisitor& f) override;

protected:
    /// Where skeleton space lands: `toTarget` maps it into a y-up target space, whose points
    /// `toPixels` maps to output pixels, `pixelScale` output pixels a target unit.
    struct Target {
        Affine2 toTarget;
        std::function<Vector2(Vector2)> toPixels;
        float pixelScale = 1;
        float rotationOffset = 0;  ///< degrees taken off every quad (the camera's turn)
    };
    virtual Target MapTarget(RenderContext& context) = 0;

private:
    void Begin(std::shared_ptr<const SkeletonData> data);
    void Pose();
    const ShapeDesc* ShapeOf(const Attachment& attachment);
    Texture RegionTexture(RenderContext& context, const Attachment& attachment);

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::string loadedAsset_;
    std::map<const Attachment*, std::optional<ShapeDesc>> shapes_;  ///< parsed once; nothing: bad, said once
    std::map<std::string, std::string> regionFiles_;  ///< image asset → file ("" when missing, said once)
};

}  // namespace vel
