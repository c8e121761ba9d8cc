// Text rasterising: fonts resolved by name or path (the game's
// own fonts folder, then the system's fonts), rasterised runs cached by
// font, size, alignment and string so that a label costs a lookup per frame.
#pragma once

#include <string>

#include "engine/render/texture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextRaster {
  TextureRef texture;  // white glyphs on transparent; tinted by the quad colour
  int width = 0;       // pixels
  int height = 0;
  bool empty() const { return !texture || width <= 0 || height <= 0; }
};

// The interface font: DejaVu Sans from fonts-dejavu-core, found at run time.
// Empty if no font at all can be found.
std::string defaultFontPath();
// A path that exists, or a font name ("DejaVuSans-Bold") looked up in the
// game's fonts folder and under /usr/share/fonts. An unknown font is reported
// once and replaced by the default font.
std::string resolveFontPath(const std::string& nameOrPath);

// Lines break at "\n" and, with a wrap width in pixels, between words that
// would run past it; `align` places shorter lines within the widest one.
TextRaster rasterizeText(const std::string& text, const std::string& font, int pixelSize,
                         TextAlign align = TextAlign::Left, int wrapWidth = 0);
// Height in pixels of one line of the font at that size.
int lineHeight(const std::string& font, int pixelSize);

void clearTextCache();
size_t textCacheSize();
// The pixels the cache holds; never above MAX_TEXT_CACHE_BYTES.
size_t textCacheBytes();
inline constexpr size_t MAX_TEXT_CACHE_BYTES = 8u << 20;

}  // namespace engine
