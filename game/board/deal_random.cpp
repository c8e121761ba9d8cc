// DealRandom; see deal_random.h.
#include "game/board/deal_random.h"

#include "engine/random.h"

void DealRandom::seed(std::uint32_t dealNumber) {
  mDealNumber = dealNumber;
  // Spread the small numbers players type over the whole state.
  mState = 0x6A09E667F3BCC909ull ^ (static_cast<std::uint64_t>(dealNumber) * 0x9E3779B97F4A7C15ull);
}

std::uint32_t DealRandom::next32() {
  // SplitMix64 (Steele, Lea and Flood), the upper half of each output.
  mState += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = mState;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z >> 32);
}

int DealRandom::range(int a, int b) {
  if (b <= a) return a;
  const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
  // Draws below this bound would favour the low values: drawn again.
  const std::uint32_t bound = (0u - span) % span;
  std::uint32_t r = next32();
  while (r < bound) r = next32();
  return static_cast<int>(static_cast<std::int64_t>(a) + r % span);
}

std::uint32_t freshDealNumber() {
  // The raw output of the engine's Mersenne Twister is the same everywhere.
  return engine::rng().generator()() % DealRandom::MAX_DEAL_NUMBER + 1;
}
