// Image helpers: PNG writing through stb_image_write, reading through SDL_image on the
// desktop or stb_image in the browser build (MAHJONG_STB_MEDIA), and the transparency
// derivation of the screenshot recorder.
#include "engine/render/image.h"

#if MAHJONG_STB_MEDIA
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include "stb_image.h"
#else
#include <SDL.h>
#include <SDL_image.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace engine {

// Converts pictures between files, encoded bytes, SDL surfaces and the tightly packed RGBA Image.
// Both builds offer the same loading functions, each passing its library's pixels through one
// helper that copies them and releases the original. A failed load gives an empty Image, so
// callers test empty() before touching pixels.
Color Image::colorAt(int x, int y) const {
  const std::uint8_t* p = at(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Clamps first so that out-of-range colours cannot wrap around, then rounds: 0.5 becomes 127.5 and
// so 128.
static std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void Image::fill(Color c) {
  const std::uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) std::copy(px, px + 4, &rgba[i]);
}

bool savePng(const Image& image, const std::string& path) {
  // The fields are public, so the buffer may be shorter than the size claims; the writer would
  // then read past its end.
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    log::error("savePng: nothing to write to " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    log::error("savePng: cannot write " + path);
    return false;
  }
  return true;
}

#if MAHJONG_STB_MEDIA

// Takes ownership of the pixels, which must hold 4 channels, as both callers request.
static Image fromStb(unsigned char* pixels, int w, int h) {
  if (!pixels) return {};
  Image out(w, h);
  std::copy_n(pixels, static_cast<size_t>(w) * h * 4, out.rgba.data());
  stbi_image_free(pixels);
  return out;
}

Image loadImage(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  return fromStb(stbi_load(path.c_str(), &w, &h, &channels, 4), w, h);
}

Image decodeImage(const void* data, size_t size) {
  // The size is narrowed to int below, so larger buffers are refused here.
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return {};
  int w = 0, h = 0, channels = 0;
  return fromStb(stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &channels, 4),
                 w, h);
}

#else

Image imageFromSurface(SDL_Surface* loaded) {
  if (!loaded) return {};
  // On little-endian machines this format lies in memory as R, G, B, A, the byte order of Image.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  // Freed before the result is checked, so the source goes on both paths.
  SDL_FreeSurface(loaded);
  if (!rgba) return {};
  Image out(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row because the pitch may include padding beyond width * 4.
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4, out.at(0, y));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

Image loadImage(const std::string& path) { return imageFromSurface(IMG_Load(path.c_str())); }

Image decodeImage(const void* data, size_t size) {
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return {};
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  // The 1 makes the loader close the stream itself.
  return rw ? imageFromSurface(IMG_Load_RW(rw, 1)) : Image{};
}

#endif

// Half-transparent red shows as (128, 0, 0) on black and (255, 127, 127) on white: diff is 381 /
// 765 = 0.498, alpha 0.502, and the result (255, 0, 0, 128).
Image deriveTransparency(const Image& onBlack, const Image& onWhite) {
  if (onBlack.width != onWhite.width || onBlack.height != onWhite.height || onBlack.empty()) {
    log::error("deriveTransparency: the black and white pictures differ in size");
    return {};
  }
  Image out(onBlack.width, onBlack.height);
  for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    const std::uint8_t* b = &onBlack.rgba[i];
    const std::uint8_t* w = &onWhite.rgba[i];
    // The background shows through by (1 - alpha) in every channel; averaging
    // the three channels keeps rounding noise of one channel from dominating.
    float diff = ((w[0] - b[0]) + (w[1] - b[1]) + (w[2] - b[2])) / (3.0f * 255.0f);
    float alpha = std::clamp(1.0f - diff, 0.0f, 1.0f);
    std::uint8_t* o = &out.rgba[i];
    // A fully transparent pixel has no colour to recover, and the division below would be by zero.
    if (alpha <= 0.0f) {
      o[0] = o[1] = o[2] = o[3] = 0;
      continue;
    }
    for (int c = 0; c < 3; ++c) o[c] = toByte(b[c] / 255.0f / alpha);
    o[3] = toByte(alpha);
  }
  return out;
}

}  // namespace engine
