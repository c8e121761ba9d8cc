// The engine's random numbers: a seedable std::mt19937 with the few draws the
// game needs. One process-wide generator, seeded from the command line
// (--seed) for repeatable deals, else from the clock and the system's entropy.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  // Seeded from the clock and the system's entropy source.
  Random();
  explicit Random(std::uint32_t seed);

  void seed(std::uint32_t seed);
  // Reseeds from the clock and entropy; returns the seed used, so a run can
  // be reported and repeated.
  std::uint32_t seedFromTime();
  std::uint32_t currentSeed() const { return seed_; }

  // An integer in [a, b); when b <= a there is no such range and a is returned.
  int range(int a, int b);
  // A float in [0, 1).
  float value();
  // A float in [a, b], both ends included (the bounds may come in either order).
  float range(float a, float b);

  std::mt19937& generator() { return gen_; }

 private:
  std::mt19937 gen_;
  std::uint32_t seed_ = 0;
};

// The process-wide generator.
Random& rng();

}  // namespace engine
