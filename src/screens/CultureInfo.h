#pragma once
// A language as a culture name ("en", "zh-CN"); the name also picks the folder of its texts.
#include <string>
#include <string_view>

namespace Korvel::Localization {

class CultureInfo {
public:
    /// Throws std::invalid_argument naming the text unless it is letter subtags joined by "-" ("zh-CN").
    explicit CultureInfo(std::string_view name);

    const std::string& name() const { return name_; }
    /// The name in lower case with every "-" removed: "zh-CN" -> "zhcn".
    std::string folder() const;

    bool operator==(const CultureInfo& other) const { return name_ == other.name_; }

private:
    std::string name_;
};

}  // namespace Korvel::Localization
