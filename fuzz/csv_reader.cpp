// Arbitrary bytes through the dictionary CSV reader and the level table import.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "data/CSVReader.h"
#include "data/LevelDesignData.h"
#include "data/TableImportError.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] { vel::Log::SetStderrEnabled(false); return true; }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)CSVReader::Read(text);
    try {
        (void)CSVReader::ReadPro(text);
    } catch (const std::runtime_error&) {  // a header that names a column twice or not at all
    }
    (void)CSVReader::ReadSpecialSplit(text, true, "=");
    LevelDesignData table;
    try {
        table.LoadTextAsset(text, "fuzz");
    } catch (const TableImportError&) {
    }
    return 0;
}
