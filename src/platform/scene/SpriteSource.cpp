/*
 * Works out what picture a sprite shows and where it lands in output pixels. Quad finds the image
 * file or validates the shape, sizes it with BaseSize, and has Place combine that size with the
 * object's FlatPose and the camera. Pixels gives the same picture as a CPU buffer, without
 * transform or camera. Failures yield no value: Quad logs its own through ReportOnce, while Pixels
 * hands the reason back in `error`.
 */
#include "platform/scene/SpriteSource.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/FieldError.h"
#include "platform/render/PngFile.h"
#include "platform/render/ShapeBaker.h"
#include "platform/scene/AssetFiles.h"
#include "platform/scene/RenderSystem.h"

namespace vel {

// For a FieldError on `size`, both "field 'size': must be positive" and plain "must be positive"
// come out as "shape.size: must be positive". Other exceptions only get the "shape: " prefix.
std::string DescribeShapeError(const std::exception& error) {
    std::string what = error.what();
    const auto* field = dynamic_cast<const FieldError*>(&error);
    if (!field) return "shape: " + what;
    std::string prefix = "field '" + field->field() + "': ";
    if (what.starts_with(prefix)) what.erase(0, prefix.size());
    return "shape." + field->field() + ": " + what;
}

FlatPose FlatPose::Of(const Transform& transform) {
    // The world axes as they land on the screen plane: a turn about y (a figure facing left)
    // mirrors x, which the rotation about z and the scales alone would draw upside down.
    const Vector3 origin = transform.position();
    const Vector3 ax = transform.TransformPoint({1, 0, 0}) - origin;
    const Vector3 ay = transform.TransformPoint({0, 1, 0}) - origin;
    // The length of x on the screen plane, signed by the scale. A half turn about y at scale 1
    // gives ax (-1, 0) and ay (0, 1), so sx is 1, det -1, sy -1 and the rotation 180 degrees:
    // together a mirror in x.
    const float sx = std::copysign(std::hypot(ax.x, ax.y), transform.lossyScale().x);
    const float det = ax.x * ay.y - ax.y * ay.x;
    // For perpendicular axes the determinant is sx * sy, so dividing gives sy with its sign. A
    // zero sx cannot be divided by.
    const float sy = sx != 0 ? det / sx : transform.lossyScale().y;
    // A negative sx already turns the x axis round, so the axis is negated here to keep that half
    // turn from counting twice.
    const float rotation = sx < 0 ? std::atan2(-ax.y, -ax.x) : std::atan2(ax.y, ax.x);
    return {origin, {sx, sy}, rotation * Mathf::Rad2Deg};
}

void SpriteSource::Fields(FieldVisitor& f) {
    f("shape", shape);
    f("image", image);
    f("size", size);
    f("pixelsPerUnit", pixelsPerUnit);
}

Vector2 SpriteSource::BaseSize(int imageWidth, int imageHeight) const {
    // One nonzero component is enough for `size` to win as a whole.
    if (size.x != 0 || size.y != 0) return size;
    if (!UsesImage()) return shape.size;
    // A rate of zero or less falls back to 100, which also avoids dividing by zero; a 200 x 100
    // pixel image is then 2 x 1 units.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return {imageWidth / ppu, imageHeight / ppu};
}

std::string SpriteSource::ImageFile(std::string& error) const {
    auto file = FindAssetFile(image.path, {".png"}, error);
    return file ? file->string() : std::string();
}

QuadDraw SpriteSource::Place(RenderContext& context, const FlatPose& pose, Vector2 worldSize, Texture texture) {
    QuadDraw quad;
    quad.texture = texture;
    quad.center = context.WorldToPixels(pose.position);
    float ppu = context.PixelsPerUnit();
    // Sizes stay positive because the sign of the scale goes into the flips below.
    quad.size = {std::fabs(worldSize.x * pose.scale.x) * ppu, std::fabs(worldSize.y * pose.scale.y) * ppu};
    // Relative to the camera: with the camera turned 10 degrees, an unturned sprite is drawn at
    // -10.
    quad.rotation = pose.rotation - FlatPose::Of(context.camera().transform()).rotation;
    quad.flipX = pose.scale.x < 0;
    quad.flipY = pose.scale.y < 0;
    return quad;
}

std::optional<QuadDraw> SpriteSource::Quad(RenderContext& context, const FlatPose& pose, const Component& owner) {
    if (UsesImage()) {
        std::string error;
        std::string file = ImageFile(error);
        if (file.empty()) {
            ReportOnce(owner, "image: " + error);
            return std::nullopt;
        }
        Texture texture = context.textures().File(file);
        if (!texture) return std::nullopt;  // the cache has said why
        return Place(context, pose, BaseSize(texture.width, texture.height), texture);
    }
    try {
        shape.Validate();
    } catch (const std::exception& e) {
        ReportOnce(owner, DescribeShapeError(e));
        return std::nullopt;
    }
    Vector2 world = BaseSize(0, 0);
    // Placed first without a texture, because the shape's texture is requested at the pixel size
    // that Place works out.
    QuadDraw quad = Place(context, pose, world, {});
    quad.texture = context.textures().Shape(shape, quad.size.x, quad.size.y);
    if (!quad.texture) return std::nullopt;
    return quad;
}

std::optional<PixelBuffer> SpriteSource::Pixels(float bakePixelsPerUnit, std::string& error) const {
    if (UsesImage()) {
        std::string file = ImageFile(error);
        if (file.empty()) return std::nullopt;
        return LoadPngFile(file, error);
    }
    try {
        Vector2 world = BaseSize(0, 0);
        // At least one pixel a side, even for a zero size; 1.5 units at 100 pixels per unit bake
        // to 150.
        int w = std::max(1, static_cast<int>(std::lround(std::fabs(world.x) * bakePixelsPerUnit)));
        int h = std::max(1, static_cast<int>(std::lround(std::fabs(world.y) * bakePixelsPerUnit)));
        return ShapeBaker::Bake(shape, w, h);
    } catch (const std::exception& e) {
        error = DescribeShapeError(e);
        return std::nullopt;
    }
}

void SpriteSource::ReportOnce(const Component& owner, const std::string& what) {
    // Only the latest text is remembered, so errors A, A, B, A log three lines.
    if (what == reported_) return;
    reported_ = what;
    Log::Errorf("{}: {}", owner.Describe(), what);
}

}  // namespace vel
