/*
 * Checks and reads the number texts of the keypads. Read trims spaces and tabs, takes off one sign
 * and leaves the rest to IsDigits, whose length limit keeps the sum within 32 bits.
 */
#include "levels/UIHandleDigits.h"

#include <algorithm>

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool UIHandleDigits::IsDigits(std::string_view text) {
    return !text.empty() && text.size() <= kMaxDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::int32_t> UIHandleDigits::Read(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign is already gone and does not count toward the nine digits. " -12 " gives -12, while
    // "+-5", "1 2" and a lone "-" give nothing.
    if (!IsDigits(text)) return std::nullopt;
    std::int32_t value = 0;
    for (char c : text) value = value * 10 + (c - '0');  // nine digits cannot overflow
    return negative ? -value : value;
}
