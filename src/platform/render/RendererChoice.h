#pragma once
// Which SDL renderer a window draws with. `Auto` takes the accelerated one unless its GL driver
// rasterises on the CPU (llvmpipe, softpipe, swrast): there SDL's software renderer draws the
// same frame about four times cheaper, since it skips the GL pipeline emulated on the CPU.
#include <optional>
#include <string>
#include <string_view>

namespace vel {

enum class RendererChoice { Auto, Accelerated, Software };

/// "auto", "accelerated" or "software"; nothing for any other text.
std::optional<RendererChoice> RendererChoiceFromName(std::string_view name);
std::string_view RendererChoiceName(RendererChoice choice);
/// The names RendererChoiceFromName accepts, for error texts: "auto, accelerated or software".
std::string_view RendererChoiceNames();

/// True when a GL_RENDERER string names a driver that rasterises on the CPU.
bool IsSoftwareRasteriser(std::string_view glRenderer);

struct RendererDecision {
    bool keepAccelerated = true;
    std::string reason;  ///< for the log: why this renderer
};

/// What to do once an accelerated renderer exists, given its GL driver's name (empty when it
/// could not be read): only `Auto` drops it, and only for a software rasteriser.
RendererDecision DecideRenderer(RendererChoice choice, std::string_view glRenderer);

}  // namespace vel
