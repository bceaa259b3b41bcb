/*
 * Turns the text of a locale variable into language, script and region. FromEnvironment picks the
 * variable, and Parse cuts off the codeset and modifier, splits the rest into subtags and matches
 * them in a fixed order. The raw text and its source are kept even when no language is found.
 */
#include "platform/app/DeviceLocale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace vel {
namespace {
// Empty text fails. The unsigned char parameter matters because the ctype functions do not accept
// negative values.
bool AllOf(std::string_view text, int (*test)(int)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}

// titleFirst overrides `upper`: "hANT" becomes "Hant".
std::string Cased(std::string_view text, bool upper, bool titleFirst = false) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool up = titleFirst ? i == 0 : upper;
        out += static_cast<char>(up ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

std::vector<std::string_view> Subtags(std::string_view tag) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the end to push the last piece, so "fr_FR" gives "fr" and "FR", and an
    // empty tag gives one empty piece.
    for (std::size_t i = 0; i <= tag.size(); ++i) {
        if (i == tag.size() || tag[i] == '_' || tag[i] == '-') {
            parts.push_back(tag.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}
}  // namespace

DeviceLocale DeviceLocale::Parse(std::string raw, std::string source) {
    DeviceLocale out;
    out.raw = std::move(raw);
    out.source = std::move(source);
    std::string_view tag = out.raw;
    // A missing mark gives npos, the largest value, so min picks whichever mark comes first:
    // "ca_ES@euro" becomes "ca_ES".
    tag = tag.substr(0, std::min(tag.find('.'), tag.find('@')));
    std::vector<std::string_view> parts = Subtags(tag);
    // "C" is too short and "POSIX" too long to pass as a language.
    if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 3 || !AllOf(parts[0], std::isalpha)) return out;
    std::size_t next = 1;
    std::string script;
    std::string region;
    if (next < parts.size() && parts[next].size() == 4 && AllOf(parts[next], std::isalpha))
        script = Cased(parts[next++], false, true);
    if (next < parts.size() && ((parts[next].size() == 2 && AllOf(parts[next], std::isalpha)) ||
                                (parts[next].size() == 3 && AllOf(parts[next], std::isdigit))))
        region = Cased(parts[next++], true);
    if (next != parts.size()) return out;  // something that is no locale tag, such as "French"
    // Set only once each subtag has been matched, so a rejected text leaves no half-filled result.
    out.language = Cased(parts[0], false);
    out.script = std::move(script);
    out.region = std::move(region);
    return out;
}

DeviceLocale DeviceLocale::FromEnvironment(const std::function<std::optional<std::string>(const std::string&)>& env) {
    for (const char* name : std::array{"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::optional<std::string> value = env(name);
        // The first non-empty variable decides even if it names no language: LC_ALL=C hides
        // LANG=fr_FR.
        if (value && !value->empty()) return Parse(*value, name);
    }
    return {};
}

}  // namespace vel
