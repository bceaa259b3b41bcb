// Arbitrary text as a stored player record: the lenient loader must read it or refuse it,
// never crash, and a record it reads must save and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "frame/UtilityGame.h"
#include "platform/assets/JsonRecord.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<vel::Engine> engine = [] {
        vel::Log::SetStderrEnabled(false);
        return std::make_unique<vel::Engine>();
    }();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto record = UtilityGame::ParseDataCreatePlayer(text);
    if (!record) return 0;
    std::string saved = vel::JsonRecord::ToJsonText(*record);
    auto again = UtilityGame::ParseDataCreatePlayer(saved);
    if (!again || vel::JsonRecord::ToJsonText(*again) != saved) std::abort();
    return 0;
}
