#pragma once
// The number rules the keypads share: at most nine digits, so every number they hold fits a
// 32-bit integer whatever digits are typed.
#include <cstdint>
#include <optional>
#include <string_view>

struct UIHandleDigits {
    static constexpr std::size_t kMaxDigits = 9;
    static constexpr std::int32_t kMaxNumber = 999'999'999;

    /// A whole number: optional spaces, an optional sign, one to nine digits, optional spaces.
    /// Nothing for any other text.
    static std::optional<std::int32_t> Read(std::string_view text);
    /// Digits only, one to nine of them (leading zeros allowed).
    static bool IsDigits(std::string_view text);
};
