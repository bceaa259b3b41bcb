#pragma once
// What the world and interface skeleton components share: the skeleton asset and start settings,
// the animation state advanced every frame in scaled time, and drawing the attachments (shapes
// baked through the texture cache, regions as PNG assets).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/Resources.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeDesc.h"
#include "platform/skeleton/Affine2.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"

namespace vel {

class RenderContext;

/// `Resources::Load<SkeletonData>("Skeletons/Sample")`: a bad file logs its error line (file and
/// JSON pointer) and gives null.
template <> struct AssetTraits<SkeletonData> {
    static constexpr std::array<std::string_view, 1> extensions{".json"};
    static std::shared_ptr<SkeletonData> Load(const std::filesystem::path& file, std::string_view assetPath);
};

/// The skeleton asset through Resources; throws SkeletonDataError naming the asset and why (the
/// file, line and column of a syntax error) when it is missing or unreadable. Logs nothing.
std::shared_ptr<const SkeletonData> LoadSkeletonAsset(const AssetPath& asset);

class SkeletonBehaviour {
public:
    virtual ~SkeletonBehaviour() = default;
    SkeletonBehaviour(const SkeletonBehaviour&) = delete;
    SkeletonBehaviour& operator=(const SkeletonBehaviour&) = delete;

    AssetPath skeletonDataAsset;
    /// Skin set before the first frame; empty: the default skin only.
    std::string initialSkin;
    /// Played on track 0 from the first frame when set.
    std::string startingAnimation;
    bool startingLoop = false;
    /// Multiplies the frame's delta time for this skeleton.
    float timeScale = 1;

    /// Loads the asset and applies the start settings, once (again when the asset path changes);
    /// `overwrite` starts again from the asset. Throws SkeletonDataError when the asset cannot be
    /// read. The accessors below call it, so code may use them before the first frame.
    void Initialize(bool overwrite = false);
    /// Uses data already loaded (tests, tools) instead of the asset, and starts again.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    bool valid() const { return skeleton_ != nullptr; }

    Skeleton& skeleton();
    AnimationState& state();
    AnimationState& animationState() { return state(); }

protected:
    explicit SkeletonBehaviour(Component& self) : self_(self) {}

    /// Where skeleton space lands: `toTarget` maps it into a y-up target space, whose points
    /// `toPixels` maps to output pixels, `pixelScale` output pixels a target unit.
    struct Target {
        Affine2 toTarget;
        std::function<Vector2(Vector2)> toPixels;
        float pixelScale = 1;
        float rotationOffset = 0;  ///< degrees taken off every quad (the camera's turn)
    };

    void SkeletonFields(FieldVisitor& f);
    /// Start: loads the asset when one is named (an error is logged by the engine with the component).
    void StartSkeleton();
    void UpdateSkeleton();
    /// Draws the attachments, their colours multiplied by `tint`.
    void DrawSkeleton(RenderContext& context, const Target& target, Color tint);

private:
    void Begin(std::shared_ptr<const SkeletonData> data);
    void Pose();
    const ShapeDesc* ShapeOf(const Attachment& attachment);
    Texture RegionTexture(RenderContext& context, const Attachment& attachment);

    Component& self_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::string loadedAsset_;
    std::map<const Attachment*, std::optional<ShapeDesc>> shapes_;  ///< parsed once; nothing: bad, said once
    std::map<std::string, std::string> regionFiles_;  ///< image asset → file ("" when missing, said once)
};

}  // namespace vel
