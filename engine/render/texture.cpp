// Texture objects and the by-path cache.
#include "engine/render/texture.h"

#include <SDL.h>

#include <atomic>
#include <unordered_map>
#include <unordered_set>

#include "engine/log.h"

namespace engine {

static std::atomic<std::uint64_t> nextTextureId{1};

Texture::Texture(Image pixels, std::string name)
    : pixels_(std::move(pixels)), name_(std::move(name)), id_(nextTextureId++) {}

void Texture::setPixels(Image pixels) {
  pixels_ = std::move(pixels);
  ++version_;
}

TextureRef placeholderTexture() {
  static TextureRef magenta = [] {
    Image img(4, 4);
    img.fill({1, 0, 1, 1});
    auto t = std::make_shared<Texture>(std::move(img), "<missing>");
    t->placeholder_ = true;
    t->setFilter(TextureFilter::Nearest);
    return t;
  }();
  return magenta;
}

TextureRef whiteTexture() {
  static TextureRef white = [] {
    Image img(4, 4);
    img.fill(Color::white());
    auto t = std::make_shared<Texture>(std::move(img), "<white>");
    t->setFilter(TextureFilter::Nearest);
    return t;
  }();
  return white;
}

namespace {
struct PathCache {
  std::unordered_map<std::string, TextureRef> byPath;
  std::unordered_set<std::string> reported;
};
PathCache& cache() {
  static PathCache c;
  return c;
}
}  // namespace

TextureRef loadTexture(const std::string& path) {
  auto& c = cache();
  if (auto it = c.byPath.find(path); it != c.byPath.end()) return it->second;
  Image img = loadImage(path);
  TextureRef tex;
  if (img.empty()) {
    // insert reports true only for a path not yet in the set, and clearTextureCache leaves the set
    // alone, so a bad path is logged once even if it is tried again after a clear.
    if (c.reported.insert(path).second)
      log::error("cannot load picture " + path + ": " + SDL_GetError() + " (showing a placeholder)");
    tex = placeholderTexture();
  } else {
    tex = std::make_shared<Texture>(std::move(img), path);
  }
  // Failures are stored too, so a missing file is not tried again until the cache is cleared.
  c.byPath[path] = tex;
  return tex;
}

TextureRef textureFromMemory(const void* data, size_t size, const std::string& name) {
  Image img = decodeImage(data, size);
  if (img.empty()) {
    log::error("cannot decode picture " + name + " (showing a placeholder)");
    return placeholderTexture();
  }
  return std::make_shared<Texture>(std::move(img), name);
}

TextureRef textureFromImage(Image pixels, const std::string& name) {
  if (pixels.empty()) return placeholderTexture();
  return std::make_shared<Texture>(std::move(pixels), name);
}

void clearTextureCache() { cache().byPath.clear(); }

}  // namespace engine
