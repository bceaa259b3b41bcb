/*
 * Picks the quads out of the recorded commands, copying them in the order drawn.
 */
#include "platform/render/NullDevice.h"

namespace vel {

std::vector<QuadDraw> NullDevice::Quads() const {
    std::vector<QuadDraw> quads;
    for (auto& command : commands_)
        if (auto* quad = std::get_if<QuadDraw>(&command)) quads.push_back(*quad);
    return quads;
}

}  // namespace vel
