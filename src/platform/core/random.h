// Seedable random source of a scene (headless runs use a fixed seed so a run repeats).
#pragma once

#include <cstdint>
#include <random>

namespace vt {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Uniform in [min, max] for floats, as games usually expect.
  float Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine_);
  }
  // Uniform in [min, max) for integers; min when the range is empty.
  int Range(int min, int max) {
    if (max <= min + 1) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
  }
  float Value() { return Range(0.0f, 1.0f); }
  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace vt
