/*
 * Converts colours between JSON and Color. Reading takes hex text or an array of channels and
 * throws on anything else; writing chooses hex only when no channel would change by it, so a
 * written colour in range reads back the same.
 */
#include "platform/render/ColorJson.h"
#include "platform/assets/JsonLimits.h"

#include <cmath>
#include <string>

#include "platform/render/FieldError.h"

namespace vel {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// True when the channel is v / 255 for a whole v, compared exactly. 0.5 fails: it scales to 127.5,
// rounds to 128, and 128 / 255 is not 0.5, so hex would alter it.
bool IsByteExact(float channel) {
    float scaled = channel * 255.0f;
    return channel >= 0 && channel <= 1 && std::round(scaled) / 255.0f == channel;
}

std::string HexByte(float channel) {
    static constexpr char kDigits[] = "0123456789abcdef";
    int v = static_cast<int>(std::lround(channel * 255.0f));
    return {kDigits[v >> 4], kDigits[v & 15]};
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    // Checking each digit first means the lambdas below never see HexDigit's -1.
    for (char c : text)
        if (HexDigit(c) < 0) return std::nullopt;
    auto pair = [&](std::size_t i) { return (HexDigit(text[i]) * 16 + HexDigit(text[i + 1])) / 255.0f; };
    // Times 17 equals writing the digit twice: 8 gives 136, which is 0x88, and f gives 255.
    auto single = [&](std::size_t i) { return HexDigit(text[i]) * 17 / 255.0f; };
    switch (text.size()) {
        case 3: return Color{single(0), single(1), single(2), 1};
        case 6: return Color{pair(0), pair(2), pair(4), 1};
        case 8: return Color{pair(0), pair(2), pair(4), pair(6)};
        default: return std::nullopt;
    }
}

Color ColorFromJson(const nlohmann::json& value, std::string_view field) {
    const std::string name(field);
    if (value.is_string()) {
        auto text = value.get<std::string>();
        if (auto color = ParseHexColor(text)) return *color;
        throw FieldError(name, "'" + text + "' is not a colour (expected #rgb, #rrggbb or #rrggbbaa)");
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1, so a three-channel array is opaque.
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) throw FieldError(name, "colour channels must be numbers");
            c[i] = value[i].get<float>();
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // refused too.
            if (!(c[i] >= 0 && c[i] <= 1)) throw FieldError(name, "colour channels must be in 0..1, got " + JsonQuote(value[i]));
        }
        return {c[0], c[1], c[2], c[3]};
    }
    throw FieldError(name, "expected a colour (\"#rrggbb\" or [r, g, b, a]), got " + JsonQuote(value));
}

nlohmann::json ColorToJson(Color color) {
    if (IsByteExact(color.r) && IsByteExact(color.g) && IsByteExact(color.b) && IsByteExact(color.a)) {
        std::string hex = "#" + HexByte(color.r) + HexByte(color.g) + HexByte(color.b);
        // Six digits read back with alpha 1, so a full alpha can be left out.
        if (color.a != 1.0f) hex += HexByte(color.a);
        return hex;
    }
    return nlohmann::json::array({color.r, color.g, color.b, color.a});
}

}  // namespace vel
