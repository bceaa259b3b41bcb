/*
 * Checks a text against a libsodium password hash and makes such hashes. The one-argument check
 * takes the hash from the current engine's settings, screens its form and hands it to the
 * two-argument check, so it needs a current engine; the other functions need only libsodium.
 */
#include "platform/app/PassPhrase.h"

#include <stdexcept>

#include <sodium.h>

#include "platform/app/Settings.h"
#include "platform/core/Log.h"

namespace vel {
namespace {
// sodium_init returns 1 when the library is already initialised, so only a negative result is a
// failure and callers may repeat this.
void InitSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

bool VerifyPassPhrase(std::string_view text, const std::string& hash) {
    InitSodium();
    // crypto_pwhash_str_verify reads a NUL-terminated string of at most crypto_pwhash_STRBYTES.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), text.data(), text.size()) == 0;
}

bool VerifyPassPhrase(std::string_view text) {
    std::string hash = Settings::Current().GetString("debugPassPhraseHash");
    if (hash.empty()) return false;
    if (hash.rfind("$argon2", 0) != 0 && hash.rfind("$7$", 0) != 0) {
        Log::Error("setting \"debugPassPhraseHash\" is not a crypto_pwhash_str hash; no pass phrase is accepted");
        return false;
    }
    return VerifyPassPhrase(text, hash);
}

std::string HashPassPhrase(std::string_view text) {
    InitSodium();
    char out[crypto_pwhash_STRBYTES];
    // The salt is random, so hashing one text twice gives different strings; compare through
    // VerifyPassPhrase, not by equality.
    if (crypto_pwhash_str(out, text.data(), text.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing the pass phrase");
    return out;
}

}  // namespace vel
