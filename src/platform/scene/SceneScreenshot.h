#pragma once
// Headless pictures of a scene: draws the current frame with the software renderer and writes it
// as PNG (tests, `--screenshot`, checking how a scene reads).
#include <string>

namespace vel {

class Engine;

/// Draws the engine's scene once and saves it to `path` (parent folders made). Without a render
/// device, or with one that keeps no pixels, the render system gets a 720x1280 SoftwareDevice
/// first and keeps it. False, with an error line naming the path, when it cannot be written.
bool SaveSceneScreenshot(Engine& engine, const std::string& path);

}  // namespace vel
