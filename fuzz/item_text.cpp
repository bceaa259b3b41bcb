// Arbitrary text as item texts: the lenient and the strict readers either give items or throw
// ItemTextError, and whatever the strict reader accepts the lenient one reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "resources/Item.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bool lenientOk = false;
    Item lenient;
    try {
        lenient = Item(text);
        lenientOk = true;
    } catch (const ItemTextError&) {
    }
    try {
        Item strict = Item::ParseStrict(text);
        if (!lenientOk || !(strict == lenient)) std::abort();
    } catch (const ItemTextError&) {
    }
    return 0;
}
