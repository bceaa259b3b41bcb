/*
 * Draws integers and floats from one Mersenne Twister kept in the current engine's statics. The
 * first draw builds it from the clock unless Seed or ResetRandom has already put one there, and
 * either call replaces it whole, so the sequence starts over.
 */
#include "frame/RandNumber.h"

#include <memory>

#include "frame/DateTime.h"
#include "platform/core/Engine.h"

namespace {
struct RandState {
    std::unique_ptr<std::mt19937> _rand;
};
RandState& State() { return vel::Engine::Current().Static<RandState>(); }
double Unit(std::mt19937& g) { return std::uniform_real_distribution<double>(0.0, 1.0)(g); }
}  // namespace

std::mt19937& RandNumber::Generator() {
    RandState& s = State();
    if (!s._rand) ResetRandom();
    return *s._rand;
}

void RandNumber::ResetRandom() {
    auto seed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(DateTime::Now().Ticks()) & 0xffffffffu);
    State()._rand = std::make_unique<std::mt19937>(seed);
}

void RandNumber::Seed(std::uint32_t seed) { State()._rand = std::make_unique<std::mt19937>(seed); }

std::int32_t RandNumber::Random(std::int32_t inclusiveMin, std::int32_t exclusiveMax) {
    // An empty or reversed range returns before Generator() is reached, so it takes no draw and
    // leaves the sequence where it was.
    if (exclusiveMax <= inclusiveMin) return inclusiveMin;
    std::uniform_int_distribution<std::int64_t> d(inclusiveMin, std::int64_t{exclusiveMax} - 1);
    return static_cast<std::int32_t>(d(Generator()));
}

float RandNumber::Random(float inclusiveMin, float inclusiveMax) {
    double u = Unit(Generator());
    return static_cast<float>(inclusiveMin + u * (static_cast<double>(inclusiveMax) - inclusiveMin));
}
