#pragma once
// Item texts in tables, read strictly: "kind:id:amount", items joined by "~". In a table every
// part must be readable: a bad amount is an error here, never a grant of 0 (see resources/Item.h).
#include <string_view>
#include <vector>

#include "resources/Item.h"

using ParsedItem = Item;

/// One item text; throws ItemTextError (an std::invalid_argument) saying which part is wrong.
inline Item ParseItemStrict(std::string_view text) { return Item::ParseStrict(text); }
/// A "~"-separated list of item texts, in text order.
inline std::vector<Item> ParseItemsStrict(std::string_view text) { return Item::ParseListStrict(text); }
