// Textures as the engine sees them: CPU pixels with a stable id that a render
// device uploads on first use, a cache by path, and the stand-ins used when a
// picture is missing (magenta) or when a quad needs no picture (white).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/image.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };

// Shared (TextureRef); a device holding an upload of one learns through a
// weak reference when it is gone.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture(Image pixels, std::string name);

  int width() const { return pixels_.width; }
  int height() const { return pixels_.height; }
  const Image& pixels() const { return pixels_; }
  const std::string& name() const { return name_; }
  // Unique for the life of the process; devices key their uploads by it.
  std::uint64_t id() const { return id_; }
  // Bumped by every change of the pixels, so devices upload again.
  std::uint64_t version() const { return version_; }
  bool isPlaceholder() const { return placeholder_; }
  TextureFilter filter() const { return filter_; }
  void setFilter(TextureFilter f) {
    filter_ = f;
    ++version_;
  }
  void setPixels(Image pixels);

 private:
  friend std::shared_ptr<Texture> placeholderTexture();
  Image pixels_;
  std::string name_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  bool placeholder_ = false;
  TextureFilter filter_ = TextureFilter::Linear;
};

using TextureRef = std::shared_ptr<Texture>;

// Loads a picture by path, once: later calls return the same texture. A
// missing or unreadable file is reported once, with its path, and yields the
// magenta placeholder so the game keeps running.
TextureRef loadTexture(const std::string& path);
// Decodes a picture held in memory (a download, say); placeholder on failure.
TextureRef textureFromMemory(const void* data, size_t size, const std::string& name);
TextureRef textureFromImage(Image pixels, const std::string& name);
// Shared stand-ins.
TextureRef placeholderTexture();
TextureRef whiteTexture();
// Drops the path cache (textures still referenced stay alive).
void clearTextureCache();

}  // namespace engine
