// PNG and JPEG header reading.
#include "game/consent/promo_image.h"

namespace {

int BigEndian16(const std::vector<std::uint8_t>& b, size_t at) { return (b[at] << 8) | b[at + 1]; }

long long BigEndian32(const std::vector<std::uint8_t>& b, size_t at) {
  return (static_cast<long long>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

std::optional<PictureSize> PngSize(const std::vector<std::uint8_t>& b) {
  static const std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 24) return std::nullopt;
  for (int i = 0; i < 8; ++i)
    if (b[i] != SIGNATURE[i]) return std::nullopt;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  long long w = BigEndian32(b, 16), h = BigEndian32(b, 20);
  if (w <= 0 || h <= 0 || w > 1 << 30 || h > 1 << 30) return std::nullopt;
  return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

// Walks the JPEG markers up to the first start-of-frame.
std::optional<PictureSize> JpegSize(const std::vector<std::uint8_t>& b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    int length = BigEndian16(b, at + 2);
    if (length < 2) return std::nullopt;
    bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (at + 9 > b.size()) return std::nullopt;
      int h = BigEndian16(b, at + 5), w = BigEndian16(b, at + 7);
      if (w <= 0 || h <= 0) return std::nullopt;
      return PictureSize{w, h};
    }
    at += 2 + static_cast<size_t>(length);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> PeekPictureSize(const std::vector<std::uint8_t>& bytes) {
  if (auto png = PngSize(bytes)) return png;
  return JpegSize(bytes);
}
