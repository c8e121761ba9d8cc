// Fuzz target: the look at a downloaded promotion picture's header.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/consent/promo_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  if (auto picture = PeekPictureSize(bytes)) {
    if (picture->width < 0 || picture->height < 0) std::abort();
  }
  return 0;
}
