/*
 * Decides whether names, texts and values may be logged, giving the reason for a refusal as text.
 * Names are limited to ASCII and measured in bytes, while texts are decoded as UTF-8 and measured
 * in code points. CheckAnalyticsValue applies the text rule or the finite-number rule according to
 * the kind held. The functions keep no state.
 */
#include "platform/analytics/AnalyticsRules.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

namespace vel {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// Code points of well-formed UTF-8 (no overlongs, no surrogates), or nothing.
std::optional<std::size_t> CountCodePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow. The value 4 marks a byte that
        // can't start a sequence, such as a stray continuation byte.
        std::size_t extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 4;
        // Refuses a sequence cut off by the end of the text, which also keeps the inner loop
        // within bounds.
        if (extra == 4 || i + extra >= text.size()) return std::nullopt;
        // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3
        // following bytes. The bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest code point that needs each length. C0 80 decodes to 0, below 0x80, so it is
        // refused as overlong.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        i += extra + 1;
    }
    return count;
}

}  // namespace

std::string CheckAnalyticsName(std::string_view name, std::size_t maxLength) {
    if (name.empty()) return "the name is empty";
    // Bytes and characters agree for any name that can pass, since the checks below admit ASCII
    // only.
    if (name.size() > maxLength) return fmt::format("the name has {} characters, more than {}", name.size(), maxLength);
    if (!IsAsciiLetter(name.front())) return "the name does not start with a letter";
    for (char c : name) {
        if (!IsNameChar(c)) return "the name has a character other than letters, digits and '_'";
    }
    return {};
}

std::string CheckAnalyticsText(std::string_view text, std::size_t maxLength) {
    auto length = CountCodePoints(text);
    if (!length) return "the text is not valid UTF-8";
    if (*length > maxLength) return fmt::format("the text has {} characters, more than {}", *length, maxLength);
    return {};
}

std::string CheckAnalyticsValue(const AnalyticsValue& value) {
    if (auto* text = std::get_if<std::string>(&value)) return CheckAnalyticsText(*text, AnalyticsLimits::kTextValue);
    // Integers have no rule of their own and fall through to acceptance.
    if (auto* real = std::get_if<double>(&value); real && !std::isfinite(*real)) return "the double is not finite";
    return {};
}

}  // namespace vel
