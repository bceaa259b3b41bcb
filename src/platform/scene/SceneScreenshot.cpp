/*
 * Draws one frame on demand and writes it to an image file, first swapping in a software device
 * when the current one keeps no pixels.
 */
#include "platform/scene/SceneScreenshot.h"

#include <filesystem>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/RenderSystem.h"

namespace vel {

bool SaveSceneScreenshot(Engine& engine, const std::string& path) {
    RenderSystem& system = RenderSystem::Of(engine);
    // The device must be replaced before RenderFrame, because the save takes the last frame drawn.
    if (!system.device() || !system.device()->ReadPixels())
        system.SetDevice(std::make_unique<SoftwareDevice>(RenderView::kReferenceWidth, RenderView::kReferenceHeight));
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // A bare file name has an empty parent, which leaves `ec` clear and goes on to drawing.
    if (ec) {
        Log::Errorf("no screenshot {}: cannot make its folder: {}", path, ec.message());
        return false;
    }
    system.RenderFrame();
    return system.SaveScreenshot(path);
}

}  // namespace vel
