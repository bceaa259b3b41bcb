#pragma once
// The game's random numbers, from one generator per engine seeded from the local clock.
#include <cstdint>
#include <random>

class RandNumber {
public:
    /// inclusiveMin .. exclusiveMax - 1; an empty range gives inclusiveMin.
    static std::int32_t Random(std::int32_t inclusiveMin, std::int32_t exclusiveMax);
    /// inclusiveMin + u * (inclusiveMax - inclusiveMin), u uniform in [0, 1), in double precision.
    static float Random(float inclusiveMin, float inclusiveMax);
    static float Random01() { return Random(0.0f, 1.0f); }
    /// A new generator seeded with the low 32 bits of the local clock's tick count.
    static void ResetRandom();
    /// Seeds the generator (tests, replays).
    static void Seed(std::uint32_t seed);

private:
    static std::mt19937& Generator();
};
