/*
 * Draws from one shared generator, so results depend on call order as well as the seed.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::mt19937 g_gen(12345u);
}

void Random::InitState(std::uint32_t seed) { g_gen.seed(seed); }
std::mt19937& Random::generator() { return g_gen; }
float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(g_gen); }
float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * value();
}
// The distribution includes both ends, hence hi - 1: Range(0, 3) draws 0, 1 or 2. An empty range
// returns lo without advancing the generator.
int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(g_gen);
}

}  // namespace engine
