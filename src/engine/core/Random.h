#pragma once
#include <cstdint>
#include <random>

namespace engine {

// One seeded generator for the whole game, so a run can be replayed with --seed.
class Random {
public:
    static void InitState(std::uint32_t seed);
    static float value();                         // [0, 1]
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
    static std::mt19937& generator();
};

}  // namespace engine
