// Arbitrary bytes through the typed CSV grammar: only CsvException may come out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/CsvTools/CsvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)Korvel::CsvTools::CsvReader::ParseCsv(text, ',');
    } catch (const Korvel::CsvTools::CsvException&) {
    }
    return 0;
}
