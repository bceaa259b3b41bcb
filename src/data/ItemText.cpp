/*
 * Turns item texts such as "Resources:Gold:100" into numbers for kind, id and amount, or throws
 * std::invalid_argument saying what failed. A list is cut at "~" and each piece at ":". The number
 * and name helpers return nullopt for an unreadable part, which leaves the choice of message to
 * the caller. The kind is settled before the id because it decides whether currency names are
 * accepted.
 */
#include "data/ItemText.h"

#include <array>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "data/TextNumbers.h"

namespace {

constexpr std::int32_t kResources = 1;
constexpr std::array<std::pair<std::string_view, std::int32_t>, 4> kKinds{
    {{"None", 0}, {"Resources", 1}, {"Artifact", 2}, {"Fragment", 3}}};
constexpr std::array<std::pair<std::string_view, std::int32_t>, 6> kCurrencies{
    {{"None", -1}, {"Gold", 0}, {"Gem", 1}, {"Stamina", 2}, {"Exp", 3}, {"KeyGacha", 4}}};

// Reads through 64 bits so that 3000000000 is refused by the range test instead of being changed
// by the cast.
std::optional<std::int32_t> Int32(std::string_view text) {
    std::optional<std::int64_t> value = TextNumbers::ParseInt64(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

// Blanks around the name are dropped but case must match: "Gem" is found, "gem" is not.
template <std::size_t N>
std::optional<std::int32_t> ByName(const std::array<std::pair<std::string_view, std::int32_t>, N>& names,
                                   std::string_view text) {
    text = TextNumbers::TrimBlanks(text);
    for (const auto& [name, value] : names)
        if (name == text) return value;
    return std::nullopt;
}

template <std::size_t N>
bool IsDefined(const std::array<std::pair<std::string_view, std::int32_t>, N>& names, std::int32_t value) {
    for (const auto& entry : names)
        if (entry.second == value) return true;
    return false;
}

// Empty parts are kept. The loop runs one step past the last character to close the final part, so
// "a::b" gives three parts and an empty text gives one empty part. The parts are views into `text`
// and must not outlive it.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

ParsedItem ParseItemStrict(std::string_view text) {
    std::vector<std::string_view> parts = SplitAt(text, ':');
    if (parts.size() != 3)
        throw std::invalid_argument(fmt::format("item \"{}\" needs kind, id and amount separated by \":\"", text));
    ParsedItem item;
    std::optional<std::int32_t> kind = ByName(kKinds, parts[0]);
    if (!kind) kind = Int32(parts[0]);
    // A kind given as a number must also be in the table: "2" passes as Artifact, "7" is refused.
    if (!kind || !IsDefined(kKinds, *kind))
        throw std::invalid_argument(fmt::format("item \"{}\": \"{}\" is not a resource kind", text, parts[0]));
    item.type = *kind;
    std::optional<std::int32_t> id = Int32(parts[1]);
    // Names stand for ids only among resources: "Resources:Gem:5" gets id 1, while
    // "Artifact:Gem:5" throws.
    if (!id && item.type == kResources) id = ByName(kCurrencies, parts[1]);
    if (!id) throw std::invalid_argument(fmt::format("item \"{}\": \"{}\" is not an id", text, parts[1]));
    item.id = *id;
    std::optional<std::int32_t> value = Int32(parts[2]);
    if (!value) throw std::invalid_argument(fmt::format("item \"{}\": \"{}\" is not an amount", text, parts[2]));
    item.value = *value;
    return item;
}

// One bad piece fails the whole list; an empty text or a trailing "~" leaves an empty piece, which
// throws too.
std::vector<ParsedItem> ParseItemsStrict(std::string_view text) {
    std::vector<ParsedItem> items;
    for (std::string_view part : SplitAt(text, '~')) items.push_back(ParseItemStrict(part));
    return items;
}
