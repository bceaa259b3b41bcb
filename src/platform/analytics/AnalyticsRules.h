#pragma once
// What the analytics SDK accepts. The limits follow the common mobile analytics SDKs:
//   event name        1-40 characters, ASCII letters, digits and '_', starting with a letter
//   parameter name    same characters, 1-40
//   parameters        at most 25 per event, each name once
//   text value        at most 100 characters (UTF-8, counted in code points)
//   double value      finite (JSON has no NaN or infinity)
//   property name     same characters, 1-24
//   property value    at most 36 characters
//   user id           at most 256 characters
// A name or value that breaks a rule is logged as an error and dropped, never truncated.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsParameter.h"

namespace vel {

struct AnalyticsLimits {
    static constexpr std::size_t kEventName = 40;
    static constexpr std::size_t kParameterName = 40;
    static constexpr std::size_t kParameters = 25;
    static constexpr std::size_t kTextValue = 100;
    static constexpr std::size_t kPropertyName = 24;
    static constexpr std::size_t kPropertyValue = 36;
    static constexpr std::size_t kUserId = 256;
};

// Each check returns why `text` is refused, or an empty text when it is accepted.
std::string CheckAnalyticsName(std::string_view name, std::size_t maxLength);
std::string CheckAnalyticsText(std::string_view text, std::size_t maxLength);
std::string CheckAnalyticsValue(const AnalyticsValue& value);

}  // namespace vel
