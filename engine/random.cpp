// The engine's random numbers. Floats are built from the top 24 bits of one
// draw by hand: std::generate_canonical<float> can round up to 1.0 on
// libstdc++, which would break the [0, 1) promise of value().
#include "engine/random.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
constexpr float kTwoToMinus24 = 1.0f / 16777216.0f;    // 2^-24
constexpr float kInclusiveScale = 1.0f / 16777215.0f;  // 1 / (2^24 - 1)
}  // namespace

Random::Random() { seedFromTime(); }
Random::Random(std::uint32_t s) { seed(s); }

void Random::seed(std::uint32_t s) {
  seed_ = s;
  gen_.seed(s);
}

std::uint32_t Random::seedFromTime() {
  std::uint32_t entropy = 0;
  try {
    entropy = std::random_device{}();
  } catch (...) {
    // No entropy source: the clock alone still varies from run to run.
  }
  auto ticks = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::uint32_t s = entropy ^ static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32);
  seed(s);
  return s;
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b - 1)(gen_);
}

float Random::value() { return static_cast<float>(gen_() >> 8) * kTwoToMinus24; }

float Random::range(float a, float b) {
  if (a > b) std::swap(a, b);
  float u = static_cast<float>(gen_() >> 8) * kInclusiveScale;  // [0, 1], both ends reachable
  // Weighted form, so wide ranges such as [-FLT_MAX, FLT_MAX] cannot overflow.
  return std::clamp(a * (1.0f - u) + b * u, a, b);
}

Random& rng() {
  static Random instance;
  return instance;
}

}  // namespace engine
