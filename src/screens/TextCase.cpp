/*
 * Changes case by decoding UTF-8 to code points, mapping each one and encoding it again. MapText
 * drives the loop for both directions, with Upper or Lower as the mapping. Both use one shared
 * locale and fall back to plain ASCII rules when it cannot be made.
 */
#include "screens/TextCase.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace {

// The C library's UTF-8 locale carries the Unicode simple case mappings; made once, never changed.
locale_t UnicodeCase() {
    // newlocale returns null when the system lacks this locale. The null is kept as well, so there
    // is no second try.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

/// Decodes one well-formed UTF-8 sequence at `i`; false (and `length` 1) for a malformed byte.
bool Decode(std::string_view s, std::size_t i, char32_t& cp, std::size_t& length) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Stays 1 until the whole sequence has passed, so after a failure the caller moves on by a
    // single byte and can pick up the next good sequence.
    length = 1;
    if (b0 < 0x80) { cp = b0; return true; }
    std::size_t n;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) { n = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { n = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { n = 4; cp = b0 & 0x07; min = 0x10000; }
    else return false;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9, "é".
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, values past the Unicode range and surrogates. C0 80 decodes to 0,
    // below the two-byte minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    length = n;
    return true;
}

// The reverse of Decode: 0xE9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// One code point maps to one code point, so "ß" cannot become "SS". The reserved size is only a
// first guess, as the two cases of a letter may take different numbers of bytes.
template <class Map> std::string MapText(std::string_view utf8, Map map) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        std::size_t length = 1;
        if (Decode(utf8, i, cp, length)) Encode(map(cp), out);
        else out.push_back(utf8[i]);
        i += length;
    }
    return out;
}

char32_t Upper(char32_t cp) {
    if (const locale_t locale = UnicodeCase()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), locale));
    // Without the locale only a to z change; accented and Cyrillic letters stay as they are.
    return (cp >= U'a' && cp <= U'z') ? cp - 32 : cp;
}

char32_t Lower(char32_t cp) {
    if (const locale_t locale = UnicodeCase()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale));
    return (cp >= U'A' && cp <= U'Z') ? cp + 32 : cp;
}

}  // namespace

std::string ToUpperText(std::string_view utf8) { return MapText(utf8, Upper); }
std::string ToLowerText(std::string_view utf8) { return MapText(utf8, Lower); }
