#pragma once
// Colours in data: "#rgb", "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with channels in 0..1.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace vel {

/// Parses a hex colour ("#rgb", "#rrggbb", "#rrggbbaa"); nothing if it is not one.
std::optional<Color> ParseHexColor(std::string_view text);

/// Reads a colour in any accepted form; throws FieldError naming `field` otherwise.
Color ColorFromJson(const nlohmann::json& value, std::string_view field);

/// Hex when every channel is an exact 8-bit value (the usual case), else a float array, so
/// that reading it back gives the same colour.
nlohmann::json ColorToJson(Color color);

}  // namespace vel
