// The dictionary reader's hand-written line and cell scanner against the regular expressions of
// the same grammar: every input must split into the same pieces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "data/CSVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The regular-expression side recurses per character: keep inputs short enough for it.
    if (size > 2048) return 0;
    static const std::regex lineEnds{std::string(CSVReader::LINE_SPLIT_RE)};
    static const std::regex comma{std::string(CSVReader::SPLIT_RE)};
    static const std::regex equals{"="};
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto same = [](const auto& scanned, const std::vector<std::string>& matched) {
        if (scanned.size() != matched.size()) return false;
        for (std::size_t i = 0; i < scanned.size(); ++i)
            if (scanned[i] != matched[i]) return false;
        return true;
    };
    auto lines = CSVReader::SplitLines(text);
    if (!same(lines, CSVReader::Split(text, lineEnds))) std::abort();
    for (std::string_view line : lines) {
        if (!same(CSVReader::SplitLiteral(line, ","), CSVReader::Split(line, comma))) std::abort();
        if (!same(CSVReader::SplitLiteral(line, "="), CSVReader::Split(line, equals))) std::abort();
    }
    return 0;
}
