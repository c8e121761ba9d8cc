// CPU-side RGBA pictures: what a frame read back from the device, a screenshot
// or a derived transparent picture is. Also the PNG writer and the
// black/white transparency derivation used by the screenshot recorder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

struct SDL_Surface;

namespace engine {

// 8-bit RGBA, straight alpha, rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Image() = default;
  Image(int w, int h)
      : width(w > 0 && h > 0 ? w : 0),
        height(w > 0 && h > 0 ? h : 0),
        rgba(static_cast<size_t>(width) * height * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }

  // (x, y) with y counted from the top row.
  std::uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  Color colorAt(int x, int y) const;
  void fill(Color c);
};

// Writes the picture as a PNG file. Reports and returns false on failure
// (unwritable folder, empty picture); never throws.
bool savePng(const Image& image, const std::string& path);

// Reads a PNG (or any format SDL_image knows) into RGBA. Empty on failure.
Image loadImage(const std::string& path);
#if !MAHJONG_STB_MEDIA
// An SDL surface (from SDL_image or SDL_ttf) as RGBA; takes the surface and frees it.
// Empty when it is null or cannot be converted.
Image imageFromSurface(SDL_Surface* surface);
#endif
Image decodeImage(const void* data, size_t size);

// The same view rendered over black and over white gives, per pixel,
// alpha = 1 - (white - black) and colour = black / alpha. Returns an empty
// image when the two pictures differ in size.
Image deriveTransparency(const Image& onBlack, const Image& onWhite);

}  // namespace engine
