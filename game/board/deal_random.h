// DealRandom: the generator behind numbered deals. A deal number seeds it,
// and the same number on the same layout must give the same faces on every
// machine and with every standard library, so it uses neither the standard
// library's engines nor its distribution classes: SplitMix64 and an unbiased
// range by rejection, both fully specified here. Owned by the board.
#pragma once

#include <cstdint>

class DealRandom {
 public:
  // Deal numbers the game hands out itself lie in [1, MAX_DEAL_NUMBER].
  static constexpr std::uint32_t MAX_DEAL_NUMBER = 999999;

  explicit DealRandom(std::uint32_t dealNumber = 1) { seed(dealNumber); }

  void seed(std::uint32_t dealNumber);
  std::uint32_t dealNumber() const { return mDealNumber; }

  std::uint32_t next32();
  // A uniform integer in [a, b); a when the range is empty.
  int range(int a, int b);

 private:
  std::uint32_t mDealNumber = 1;
  std::uint64_t mState = 0;
};

// A fresh deal number in [1, MAX_DEAL_NUMBER], drawn from the engine's
// process-wide generator (so a run started with --seed repeats its deals).
std::uint32_t freshDealNumber();
