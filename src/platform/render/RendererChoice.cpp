/*
 * Maps renderer choices to and from their names and decides between the accelerated and the
 * software renderer. An explicit choice wins; auto looks for a known CPU rasteriser in the GL
 * driver's name. Each decision carries a reason as text.
 */
#include "platform/render/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <fmt/format.h>

namespace vel {
namespace {

// Serves both lookup directions, so a name and its value cannot drift apart.
constexpr std::array<std::pair<std::string_view, RendererChoice>, 3> kNames{{
    {"auto", RendererChoice::Auto}, {"accelerated", RendererChoice::Accelerated}, {"software", RendererChoice::Software},
}};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters: tolower is undefined for negative char values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// An exact, case-sensitive match: "auto" is found, "Auto" is not.
std::optional<RendererChoice> RendererChoiceFromName(std::string_view name) {
    for (auto [text, choice] : kNames)
        if (text == name) return choice;
    return std::nullopt;
}

std::string_view RendererChoiceName(RendererChoice choice) {
    for (auto [text, c] : kNames)
        if (c == choice) return text;
    return "?";
}

// Spelled out separately from kNames, so a new entry there needs a change here too.
std::string_view RendererChoiceNames() { return "auto, accelerated or software"; }

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    // Searches within the lowered name, since drivers add details around it.
    std::string name = Lower(glRenderer);
    return std::ranges::any_of(std::array{"llvmpipe", "softpipe", "swrast"},
                               [&](const char* driver) { return name.find(driver) != std::string::npos; });
}

RendererDecision DecideRenderer(RendererChoice choice, std::string_view glRenderer) {
    std::string driver = glRenderer.empty() ? std::string("a GL driver whose name cannot be read")
                                            : fmt::format("the GL driver \"{}\"", glRenderer);
    if (choice == RendererChoice::Software) return {false, "asked for"};
    if (choice == RendererChoice::Accelerated) return {true, fmt::format("asked for; {}", driver)};
    // An empty driver name matches no rasteriser, so auto then picks the accelerated renderer.
    if (IsSoftwareRasteriser(glRenderer))
        return {false, fmt::format("auto: {} rasterises on the CPU, where SDL's own software renderer is cheaper", driver)};
    return {true, fmt::format("auto: {}", driver)};
}

}  // namespace vel
