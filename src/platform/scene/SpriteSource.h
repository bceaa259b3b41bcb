#pragma once
// The picture of a sprite renderer or sprite mask: a bitmap asset when `image` is set, else a
// vector shape; and where it lands on the output from its object's transform.
#include <exception>
#include <optional>
#include <string>

#include "platform/core/Fields.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeDesc.h"
#include "platform/scene/RenderFields.h"

namespace vel {

class Component;
class RenderContext;
class Transform;

/// "shape.size: must be positive" for a bad shape value, whichever way the error spelled it.
std::string DescribeShapeError(const std::exception& error);

/// World pose of a flat object: position, signed scale (a negative scale mirrors), rotation in
/// degrees counter-clockwise.
struct FlatPose {
    Vector3 position;
    Vector2 scale{1, 1};
    float rotation = 0;
    static FlatPose Of(const Transform& transform);
};

class SpriteSource {
public:
    ShapeDesc shape;
    /// PNG asset ("Pictures/Wall"); when set, it is drawn instead of the shape.
    AssetPath image;
    /// World units before the transform's scale; (0, 0): the shape's own size, or the image's
    /// pixels at `pixelsPerUnit`.
    Vector2 size{0, 0};
    float pixelsPerUnit = 100;

    /// Lists the picture's editor fields (flat, on the owning component).
    void Fields(FieldVisitor& f);

    bool UsesImage() const { return !image.empty(); }
    /// Size in world units before scale, for an image of `imageWidth` x `imageHeight` pixels.
    Vector2 BaseSize(int imageWidth, int imageHeight) const;

    /// A quad of the picture at `pose`, in output pixels; nothing when it cannot be made (an
    /// error line naming `owner`, once per bad value).
    std::optional<QuadDraw> Quad(RenderContext& context, const FlatPose& pose, const Component& owner);
    /// The picture's pixels for CPU work (a destructible mask): the image file, or the shape
    /// baked at `bakePixelsPerUnit`. Nothing, with the reason in `error`, when it cannot be made.
    std::optional<PixelBuffer> Pixels(float bakePixelsPerUnit, std::string& error) const;
    /// Full path of the image under the asset roots; empty with `error` set when it is missing.
    std::string ImageFile(std::string& error) const;

    /// Lays `texture` over the pose, `worldSize` being its size in world units before scale.
    static QuadDraw Place(RenderContext& context, const FlatPose& pose, Vector2 worldSize, Texture texture);

private:
    void ReportOnce(const Component& owner, const std::string& what);
    std::string reported_;  ///< the last error logged, so a bad value is said once, not every frame
};

}  // namespace vel
