/*
 * Turns item texts into Item values by splitting on ":" (and "~" for lists) and reading each part
 * in turn. The kind is read before the id, because ReadId accepts currency names for one kind
 * only. The lenient constructor and ParseStrict share these readers and differ in how they treat
 * the number of parts and the amount.
 */
#include "resources/Item.h"

#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "data/TextNumbers.h"
#include "resources/EnumText.h"
#include "resources/TypeResourcesValue.h"

namespace {

std::optional<std::int32_t> Int32(std::string_view text) {
    std::optional<std::int64_t> v = TextNumbers::ParseInt64(text);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

// The loop runs one step past the end so that the last part is pushed too: "a:b" gives "a" and
// "b", and empty text gives one empty part. There is therefore always a parts[0]. The parts are
// views into `text` and must not outlive it.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// A name is tried first, then a number that the enumeration defines: "Artifact" and "2" both give
// Artifact, while "7" throws.
TypeResources ReadKind(std::string_view text, std::string_view part) {
    std::string_view trimmed = TextNumbers::TrimBlanks(part);
    if (auto named = enum_text::Parse<TypeResources>(trimmed)) return *named;
    auto number = Int32(trimmed);
    if (number && enum_text::IsDefined<TypeResources>(*number)) return static_cast<TypeResources>(*number);
    throw ItemTextError(fmt::format("item \"{}\": \"{}\" is not a resource kind", text, part));
}

// A number is taken as it is, without a check that such an id exists; with the kind Resources,
// "Gem" gives 1.
std::int32_t ReadId(std::string_view text, TypeResources kind, std::string_view part) {
    std::string_view trimmed = TextNumbers::TrimBlanks(part);
    if (auto number = Int32(trimmed)) return *number;
    // Currency names are ids only within the kind Resources.
    if (kind == TypeResources::Resources)
        if (auto named = enum_text::Parse<TypeResourcesValue>(trimmed)) return static_cast<std::int32_t>(*named);
    throw ItemTextError(fmt::format("item \"{}\": \"{}\" is not an id", text, part));
}

}  // namespace

Item::Item(TypeResources type_, std::int32_t id_, std::int32_t value_) : value(value_) {
    type = type_;
    id = id_;
}

Item::Item(std::string_view itemData) {
    std::vector<std::string_view> parts = SplitAt(itemData, ':');
    type = ReadKind(itemData, parts[0]);
    if (parts.size() < 2) throw ItemTextError(fmt::format("item \"{}\" has no id after the kind", itemData));
    id = ReadId(itemData, type, parts[1]);
    // Parts after the third are ignored, and an amount outside 32 bits counts as unreadable, so it
    // becomes 0.
    std::optional<std::int32_t> amount = parts.size() >= 3 ? Int32(parts[2]) : std::nullopt;
    value = amount.value_or(0);
}

Item Item::ParseStrict(std::string_view itemData) {
    std::vector<std::string_view> parts = SplitAt(itemData, ':');
    if (parts.size() != 3)
        throw ItemTextError(fmt::format("item \"{}\" needs kind, id and amount separated by \":\"", itemData));
    Item item;
    item.type = ReadKind(itemData, parts[0]);
    item.id = ReadId(itemData, item.type, parts[1]);
    std::optional<std::int32_t> amount = Int32(parts[2]);
    if (!amount) throw ItemTextError(fmt::format("item \"{}\": \"{}\" is not an amount", itemData, parts[2]));
    item.value = *amount;
    return item;
}

std::vector<Item> Item::ParseListStrict(std::string_view data) {
    std::vector<Item> items;
    // Empty data still yields one empty part, so it throws instead of giving an empty list, as
    // does a trailing "~".
    for (std::string_view part : SplitAt(data, '~')) items.push_back(ParseStrict(part));
    return items;
}
