#pragma once
// What a slot can show: a vector shape (baked by the renderer) or a bitmap region.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/skeleton/Affine2.h"

namespace vel {

enum class AttachmentKind { Shape, Region };

struct Attachment {
    std::string name;  ///< the attachment's name inside its slot
    AttachmentKind kind = AttachmentKind::Shape;
    /// Shape attachments: the shape description exactly as written in the asset; the renderer
    /// turns it into a ShapeDesc and bakes it.
    nlohmann::json shape;
    /// Region attachments: asset path of the image (relative, no "..") and its size in world units.
    std::string image;
    float width = 0, height = 0;
    /// Placement relative to the slot's bone.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    Color color = Color::white();

    Affine2 Local() const { return Affine2::FromTRS({x, y}, rotation, {scaleX, scaleY}); }
};

}  // namespace vel
