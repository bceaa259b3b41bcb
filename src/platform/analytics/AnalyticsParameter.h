#pragma once
// One parameter of an analytics event: a name and a value that is text, a 64-bit integer or a
// double. The value's kind is kept all the way to the sink.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace vel {

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    /// Any integer that fits in 64 signed bits; a bool is not an analytics value.
    template <std::integral T>
        requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)))
    AnalyticsParameter(std::string n, T v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}

    bool operator==(const AnalyticsParameter&) const = default;
};

/// "text", "integer" or "double", for messages.
inline std::string_view AnalyticsKindName(const AnalyticsValue& value) {
    switch (value.index()) {
        case 0: return "text";
        case 1: return "integer";
        default: return "double";
    }
}

}  // namespace vel
