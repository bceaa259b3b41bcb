/*
 * Draws a 64-bit mask from libsodium's random source, once EnsureSodium has made the library
 * ready.
 */
#include "platform/prefs/MaskedInt.h"

#include <sodium.h>

#include "platform/prefs/InstallKey.h"

namespace vel {

std::uint64_t NewIntegerMask() {
    EnsureSodium();
    std::uint64_t mask = 0;
    randombytes_buf(&mask, sizeof mask);
    return mask;
}

}  // namespace vel
