#include "platform/render/RenderView.h"

#include <algorithm>

namespace vel {

RenderView RenderView::Letterboxed(int outputWidth, int outputHeight) {
    RenderView view;
    view.outputWidth = std::max(outputWidth, 1);
    view.outputHeight = std::max(outputHeight, 1);
    float scale = std::min(static_cast<float>(view.outputWidth) / kReferenceWidth,
                           static_cast<float>(view.outputHeight) / kReferenceHeight);
    float w = kReferenceWidth * scale, h = kReferenceHeight * scale;
    // On the side that fits exactly, float error can make the margin a hair below 0; floor would
    // then start the picture a whole pixel before the output.
    view.viewport = {std::max(0.0f, std::floor((view.outputWidth - w) * 0.5f)),
                     std::max(0.0f, std::floor((view.outputHeight - h) * 0.5f)), w, h};
    return view;
}

}  // namespace vel
