#pragma once
// The debug panel's pass phrase, kept only as a libsodium password hash (the
// "debugPassPhraseHash" setting).
#include <string>
#include <string_view>

namespace vel {

/// Whether `text` is the pass phrase whose hash is the current engine's setting. An empty or
/// malformed setting accepts nothing (a malformed one is logged).
bool VerifyPassPhrase(std::string_view text);
/// Whether `text` matches a crypto_pwhash_str hash.
bool VerifyPassPhrase(std::string_view text, const std::string& hash);
/// A crypto_pwhash_str hash (interactive limits) of `text`, for the settings file and tests.
std::string HashPassPhrase(std::string_view text);

}  // namespace vel
