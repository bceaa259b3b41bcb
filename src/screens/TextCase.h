#pragma once
// Unicode upper and lower case of UTF-8 text, one code point at a time: "уровень" -> "УРОВЕНЬ",
// "élevé" -> "ÉLEVÉ"; scripts without case (Thai, Japanese) and malformed bytes pass unchanged.
#include <string>
#include <string_view>

std::string ToUpperText(std::string_view utf8);
std::string ToLowerText(std::string_view utf8);
