// A look at a downloaded promotion picture before it is decoded: only PNG and
// JPEG pictures of a sane size are let through, so a small file that would
// unpack into a huge image is turned away. Owned by the consent subsystem.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The width and height written in a PNG or JPEG header; nothing for other data.
std::optional<PictureSize> PeekPictureSize(const std::vector<std::uint8_t>& bytes);

inline constexpr int MAX_PROMO_PICTURE_SIDE = 4096;
