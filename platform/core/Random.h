#pragma once

#include <cstdint>
#include <random>

namespace ph {

// The game's one source of chance; tests seed it.
class Random {
 public:
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
  }
  // Uniform in [min, max].
  static float Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Engine());
  }
  static void Seed(uint32_t seed) { Engine().seed(seed); }

 private:
  static std::mt19937& Engine() {
    static std::mt19937 e{std::random_device{}()};
    return e;
  }
};

}  // namespace ph
