// The SDL_Renderer implementation of RenderDevice: uploads textures on first
// use (keyed by texture id and version), batches quads that share a texture
// and blend mode into one SDL_RenderGeometry call, clips masked quads on the
// CPU so that batching survives masks. A software window draws into a
// surface of its own and copies only the part that changed to the window.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

struct Upload {
  SDL_Texture* texture = nullptr;
  std::uint64_t version = 0;
  std::uint64_t lastUsedFrame = 0;
  // The texture uploaded; once it is gone its id never comes again, so the
  // upload is dropped at the next look instead of waiting out the frames.
  std::weak_ptr<const Texture> owner;
  bool owned = false;  // `owner` was known (textures not shared are kept by the frame rule)
};

// Textures not drawn for this many frames are released; a later draw uploads
// them again.
constexpr std::uint64_t kUnusedFramesBeforeRelease = 1800;

// Software drawing: a picture drawn scaled, tinted or flipped is kept as it
// is drawn (a tile's face at the board's size, darkened), so that each frame
// copies it one to one instead of scaling and tinting every pixel again. The
// kept copies are bounded; a copy too large to keep is drawn the slow way.
struct PreparedKey {
  std::uint64_t id = 0, version = 0;
  int x = 0, y = 0, w = 0, h = 0;  // the part of the picture
  int width = 0, height = 0;       // as drawn
  Uint32 colour = 0;               // the tint, RGBA
  int flip = 0;
  bool operator==(const PreparedKey&) const = default;
};

struct PreparedKeyHash {
  size_t operator()(const PreparedKey& k) const {
    std::uint64_t h = k.id * 0x9E3779B97F4A7C15ull ^ k.version;
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, static_cast<int>(k.colour), k.flip})
      h = (h ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))) * 0x100000001B3ull;
    return static_cast<size_t>(h);
  }
};

struct Prepared {
  SDL_Texture* texture = nullptr;
  std::uint64_t lastUsedFrame = 0;
  size_t bytes = 0;
};

constexpr size_t kPreparedBudget = 32u << 20;  // all kept copies
constexpr size_t kLargestPrepared = 8u << 20;  // one copy

Uint8 toByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_BlendMode sdlBlend(BlendMode blend) {
  return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// An unrotated quad whose texture runs along its edges: the software renderer
// can blit it instead of rasterising two triangles, which is many times faster.
bool isAxisAligned(const ClipVertex* p, int n) {
  if (n != 4) return false;
  const Vec2 &c0 = p[0].position, &c1 = p[1].position, &c2 = p[2].position, &c3 = p[3].position;
  const Vec2 &t0 = p[0].uv, &t1 = p[1].uv, &t2 = p[2].uv, &t3 = p[3].uv;
  return c0.y == c1.y && c2.y == c3.y && c0.x == c3.x && c1.x == c2.x && c1.x > c0.x && c3.y > c0.y && t0.x == t3.x &&
         t1.x == t2.x && t0.y == t1.y && t2.y == t3.y;
}

SDL_Rect toSdlRect(const Rect& r, int outputHeight) {
  // Engine pixels have their origin at the bottom-left; SDL's at the top-left.
  int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.xMax()));
  int y0 = static_cast<int>(std::lround(outputHeight - r.yMax())),
      y1 = static_cast<int>(std::lround(outputHeight - r.y));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

struct SdlRenderDevice::Impl {
  std::unordered_map<std::uint64_t, Upload> uploads;
  bool limited = false;
  SDL_Rect limit{};  // SDL pixels, while `limited`
  bool drawingToCanvas = false;
  bool canvasHoldsFrame = false;  // the canvas holds the picture last presented
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::uint64_t frame = 1;
  std::string description;
  // Software windows: what was drawn since the last present (SDL pixels).
  bool drawnAll = false;
  std::vector<SDL_Rect> drawn;        // each part redrawn (the same part once per camera)
  bool windowSurfaceMissing = false;  // reported once
  std::unordered_map<PreparedKey, Prepared, PreparedKeyHash> prepared;
  size_t preparedBytes = 0;

  ~Impl() {
    for (auto& [id, u] : uploads)
      if (u.texture) SDL_DestroyTexture(u.texture);
    for (auto& [key, copy] : prepared)
      if (copy.texture) SDL_DestroyTexture(copy.texture);
  }

  // The textures of a renderer that is being replaced go with it.
  void forgetTextures() {
    uploads.clear();
    prepared.clear();
    preparedBytes = 0;
  }

  // `part` of `t` at `width` x `height`, tinted by `colour` and flipped, in
  // the target's layout; made on first use. Null if it cannot be made.
  SDL_Texture* preparedFor(SDL_Renderer* r, const Texture& t, const SDL_Rect& part, int width, int height,
                           SDL_Color colour, int flip) {
    const PreparedKey key{t.id(),
                          t.version(),
                          part.x,
                          part.y,
                          part.w,
                          part.h,
                          width,
                          height,
                          static_cast<Uint32>(colour.r) << 24 | static_cast<Uint32>(colour.g) << 16 |
                              static_cast<Uint32>(colour.b) << 8 | colour.a,
                          flip};
    if (auto it = prepared.find(key); it != prepared.end()) {
      it->second.lastUsedFrame = frame;
      return it->second.texture;
    }
    const Image& px = t.pixels();
    if (px.empty() || part.x < 0 || part.y < 0 || part.x + part.w > px.width || part.y + part.h > px.height)
      return nullptr;
    // The part in the target's layout, then scaled as the picture is filtered.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(px.rgba.data()) + (static_cast<size_t>(part.y) * px.width + part.x) * 4, part.w,
        part.h, 32, px.width * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* converted = source ? SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(source);
    SDL_Surface* scaled =
        converted ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    bool ok = scaled != nullptr;
    if (ok && (width != part.w || height != part.h))
      ok = (t.filter() == TextureFilter::Nearest ? SDL_SoftStretch(converted, nullptr, scaled, nullptr)
                                                 : SDL_SoftStretchLinear(converted, nullptr, scaled, nullptr)) == 0;
    else if (ok)
      ok = SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE) == 0 &&
           SDL_BlitSurface(converted, nullptr, scaled, nullptr) == 0;
    SDL_FreeSurface(converted);
    SDL_Texture* texture = nullptr;
    if (ok) {
      tintAndFlip(*scaled, colour, flip);
      texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
      if (texture) SDL_UpdateTexture(texture, nullptr, scaled->pixels, scaled->pitch);
    }
    SDL_FreeSurface(scaled);
    if (!texture) return nullptr;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    prepared[key] = {texture, frame, bytes};
    preparedBytes += bytes;
    return texture;
  }

  // As SDL's colour and alpha modulation would do at every copy.
  static void tintAndFlip(SDL_Surface& s, SDL_Color c, int flip) {
    auto* rows = static_cast<std::uint8_t*>(s.pixels);
    if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) {
      for (int y = 0; y < s.h; ++y) {
        auto* p = reinterpret_cast<Uint32*>(rows + static_cast<size_t>(y) * s.pitch);
        for (int x = 0; x < s.w; ++x) {
          const Uint32 v = p[x];
          const Uint32 a = (v >> 24) * c.a / 255, r = ((v >> 16) & 0xff) * c.r / 255;
          const Uint32 g = ((v >> 8) & 0xff) * c.g / 255, b = (v & 0xff) * c.b / 255;
          p[x] = a << 24 | r << 16 | g << 8 | b;
        }
      }
    }
    if (flip & SDL_FLIP_HORIZONTAL)
      for (int y = 0; y < s.h; ++y) {
        auto* p = reinterpret_cast<Uint32*>(rows + static_cast<size_t>(y) * s.pitch);
        std::reverse(p, p + s.w);
      }
    if (flip & SDL_FLIP_VERTICAL)
      for (int top = 0, bottom = s.h - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rows + static_cast<size_t>(top) * s.pitch, rows + static_cast<size_t>(top) * s.pitch + s.w * 4,
                         rows + static_cast<size_t>(bottom) * s.pitch);
  }

  // The least recently drawn copies go first, down to three quarters of the budget.
  void trimPrepared() {
    if (preparedBytes <= kPreparedBudget) return;
    std::vector<std::pair<std::uint64_t, PreparedKey>> byAge;
    byAge.reserve(prepared.size());
    for (const auto& [key, copy] : prepared) byAge.emplace_back(copy.lastUsedFrame, key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [age, key] : byAge) {
      if (preparedBytes <= kPreparedBudget / 4 * 3) break;
      auto it = prepared.find(key);
      SDL_DestroyTexture(it->second.texture);
      preparedBytes -= it->second.bytes;
      prepared.erase(it);
    }
  }

  SDL_Texture* textureFor(SDL_Renderer* r, const Texture& t) {
    Upload& u = uploads[t.id()];
    u.lastUsedFrame = frame;
    if (!u.owned) {
      u.owner = t.weak_from_this();
      u.owned = !u.owner.expired();
    }
    // A failed upload is not retried until the pixels change (no error every frame).
    if (u.version == t.version()) return u.texture;
    if (u.texture) {
      SDL_DestroyTexture(u.texture);
      u.texture = nullptr;
    }
    const Image& px = t.pixels();
    u.version = t.version();
    if (px.empty()) return nullptr;
    u.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
    if (!u.texture) {
      log::error("cannot upload texture " + t.name() + ": " + SDL_GetError());
      return nullptr;
    }
    SDL_UpdateTexture(u.texture, nullptr, px.rgba.data(), px.width * 4);
    SDL_SetTextureScaleMode(u.texture,
                            t.filter() == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return u.texture;
  }

  void releaseUnused() {
    // Copies of pictures whose upload goes (or went) go too.
    for (auto it = prepared.begin(); it != prepared.end();) {
      auto upload = uploads.find(it->first.id);
      const bool gone = upload == uploads.end() || (upload->second.owned && upload->second.owner.expired()) ||
                        upload->second.version != it->first.version;
      if (gone || frame - it->second.lastUsedFrame > kUnusedFramesBeforeRelease) {
        SDL_DestroyTexture(it->second.texture);
        preparedBytes -= it->second.bytes;
        it = prepared.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = uploads.begin(); it != uploads.end();) {
      const bool gone = it->second.owned && it->second.owner.expired();
      if (gone || frame - it->second.lastUsedFrame > kUnusedFramesBeforeRelease) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = uploads.erase(it);
      } else {
        ++it;
      }
    }
  }
};

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::forWindow(SDL_Window* window, Kind wanted, bool vsync,
                                                            std::string* error) {
  std::unique_ptr<SdlRenderDevice> dev(new SdlRenderDevice);
  dev->impl_ = std::make_unique<Impl>();
  dev->window_ = window;
  if (wanted == Kind::Accelerated) {
    dev->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (dev->renderer_) {
      dev->kind_ = Kind::Accelerated;
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(dev->renderer_, &info);
      dev->impl_->description = std::string("SDL renderer ") + (info.name ? info.name : "?");
      SDL_SetRenderDrawBlendMode(dev->renderer_, SDL_BLENDMODE_NONE);
      return dev;
    }
    log::warning(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
  }
  // The window's own pixels, not a texture that SDL would otherwise put in
  // their place on some systems: that would bring OpenGL back in.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  dev->kind_ = Kind::Software;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  if (!SDL_GetWindowSurface(window)) {
    if (error) *error = std::string("the window has no surface to draw on: ") + SDL_GetError();
    return nullptr;
  }
  if (!dev->resize(std::max(1, w), std::max(1, h))) {
    if (error) *error = std::string("cannot make a drawing surface: ") + SDL_GetError();
    return nullptr;
  }
  dev->impl_->description = "software drawing into the window's surface";
  return dev;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::headless(int width, int height) {
  std::unique_ptr<SdlRenderDevice> dev(new SdlRenderDevice);
  dev->impl_ = std::make_unique<Impl>();
  dev->impl_->description = "SDL software renderer (headless)";
  dev->kind_ = Kind::Software;
  if (!dev->resize(width, height)) return nullptr;
  return dev;
}

bool SdlRenderDevice::resize(int w, int h) {
  if (w <= 0 || h <= 0) return false;
  if (kind_ == Kind::Accelerated) return false;  // a window renderer follows its window
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    log::error(std::string("cannot create a drawing surface: ") + SDL_GetError());
    return false;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    log::error(std::string("cannot create the software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return false;
  }
  // Uploads belong to the old renderer.
  impl_->forgetTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = renderer;
  surface_ = surface;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);  // copied to the window as it is
  impl_->drawnAll = true;
  return true;
}

bool SdlRenderDevice::fitSurfaceToWindow() {
  if (!surface_ || (surface_->w == width() && surface_->h == height())) return surface_ != nullptr;
  return resize(width(), height());
}

void SdlRenderDevice::noteDrawn(const SDL_Rect* area) {
  Impl& m = *impl_;
  if (!area) {
    m.drawnAll = true;
    return;
  }
  if (m.drawnAll || area->w <= 0 || area->h <= 0) return;
  for (SDL_Rect& r : m.drawn) {
    if (!SDL_HasIntersection(&r, area)) continue;
    SDL_UnionRect(&r, area, &r);
    return;
  }
  m.drawn.push_back(*area);
}

void SdlRenderDevice::presentToWindowSurface() {
  Impl& m = *impl_;
  SDL_RenderFlush(renderer_);  // the renderer queues its drawing until asked
  if (!m.drawnAll && m.drawn.empty()) return;
  SDL_Surface* shown = SDL_GetWindowSurface(window_);
  if (!shown) {
    if (!m.windowSurfaceMissing) log::error(std::string("the window lost its surface: ") + SDL_GetError());
    m.windowSurfaceMissing = true;
    return;
  }
  m.windowSurfaceMissing = false;
  if (m.drawnAll) m.drawn.assign(1, SDL_Rect{0, 0, surface_->w, surface_->h});
  std::vector<SDL_Rect> shownParts;
  for (SDL_Rect area : m.drawn) {
    SDL_Rect onWindow = area;
    if (SDL_BlitSurface(surface_, &area, shown, &onWindow) == 0 && onWindow.w > 0 && onWindow.h > 0)
      shownParts.push_back(onWindow);
  }
  if (!shownParts.empty())
    SDL_UpdateWindowSurfaceRects(window_, shownParts.data(), static_cast<int>(shownParts.size()));
  m.drawnAll = false;
  m.drawn.clear();
}

SdlRenderDevice::~SdlRenderDevice() {
  impl_.reset();  // textures before their renderer
  if (canvas_) SDL_DestroyTexture(canvas_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

// The window's size, not the canvas's: after a resize the next frame is drawn at the new size.
int SdlRenderDevice::width() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
  else SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderDevice::height() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
  else SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

bool SdlRenderDevice::ensureCanvas() {
  if (!window_ || kind_ != Kind::Accelerated) return false;
  const int w = width(), h = height();
  if (canvas_) {
    int cw = 0, ch = 0;
    SDL_QueryTexture(canvas_, nullptr, nullptr, &cw, &ch);
    if (cw == w && ch == h) return true;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    impl_->drawingToCanvas = impl_->canvasHoldsFrame = false;
  }
  if (w <= 0 || h <= 0 || !SDL_RenderTargetSupported(renderer_)) return false;
  canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!canvas_) {
    log::warning(std::string("no picture of its own for the window (") + SDL_GetError() + "): whole frames are drawn");
    window_ = nullptr;  // not asked again
    return false;
  }
  SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  return true;
}

void SdlRenderDevice::keepFrame(bool keep) {
  if (surface_) {  // surfaces keep their pixels anyway; a window's follows its size
    if (window_) fitSurfaceToWindow();
    return;
  }
  if (!window_ && !canvas_) return;
  const bool toCanvas = keep && ensureCanvas();
  if (toCanvas != impl_->drawingToCanvas) {
    SDL_SetRenderTarget(renderer_, toCanvas ? canvas_ : nullptr);
    impl_->drawingToCanvas = toCanvas;
  }
  // Drawn straight to the window, this frame leaves the canvas behind.
  if (!toCanvas) impl_->canvasHoldsFrame = false;
}

bool SdlRenderDevice::limitDrawingTo(const Rect* area) {
  if (!area) {
    impl_->limited = false;
    return true;
  }
  // Surfaces keep their pixels (unless a window's size left its surface
  // behind); an accelerated window needs its canvas for that, holding the
  // last frame.
  if (surface_ && window_ && (surface_->w != width() || surface_->h != height())) return false;
  if (!surface_) {
    if (!impl_->canvasHoldsFrame || !ensureCanvas() || !impl_->canvasHoldsFrame) return false;
    keepFrame(true);
  }
  impl_->limited = true;
  impl_->limit = toSdlRect(*area, height());
  return true;
}

void SdlRenderDevice::clear(Color c, const Rect* area) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
  if (!area && !impl_->limited) {
    SDL_RenderClear(renderer_);
    noteDrawn(nullptr);
    return;
  }
  SDL_Rect r = area ? toSdlRect(*area, height()) : impl_->limit;
  if (impl_->limited && !SDL_IntersectRect(&r, &impl_->limit, &r)) return;
  SDL_RenderFillRect(renderer_, &r);
  noteDrawn(&r);
}

void SdlRenderDevice::draw(const DrawList& list, const Rect& viewport) {
  const int outW = width(), outH = height();
  SDL_Rect clip = toSdlRect(viewport, outH);
  if (impl_->limited && !SDL_IntersectRect(&clip, &impl_->limit, &clip)) return;
  if (clip.w <= 0 || clip.h <= 0) return;
  SDL_RenderSetClipRect(renderer_, &clip);
  noteDrawn(&clip);

  auto& verts = impl_->vertices;
  auto& idx = impl_->indices;
  verts.clear();
  idx.clear();
  SDL_Texture* batchTexture = nullptr;
  BlendMode batchBlend = BlendMode::Alpha;
  const Texture* white = whiteTexture().get();

  auto flush = [&] {
    if (!idx.empty() && batchTexture) {
      SDL_SetTextureBlendMode(batchTexture, sdlBlend(batchBlend));
      SDL_RenderGeometry(renderer_, batchTexture, verts.data(), static_cast<int>(verts.size()), idx.data(),
                         static_cast<int>(idx.size()));
      ++stats_.batches;
    }
    verts.clear();
    idx.clear();
  };

  // The clip in engine pixels (origin bottom-left), for leaving out what lies wholly outside.
  const float clipLeft = static_cast<float>(clip.x), clipRight = static_cast<float>(clip.x + clip.w);
  const float clipBottom = static_cast<float>(outH - clip.y - clip.h), clipTop = static_cast<float>(outH - clip.y);
  for (const DrawQuad& q : list.quads()) {
    if (q.color.a <= 0.0f && q.blend == BlendMode::Alpha) continue;
    ClipVertex poly[8];
    int n = 4;
    for (int i = 0; i < 4; ++i) poly[i] = {q.corners[i], q.uvs[i]};
    if (q.hasMask) {
      ClipVertex in[4];
      std::copy(poly, poly + 4, in);
      n = clipToRect(in, 4, q.mask, poly);
      if (n == 0) continue;
    }
    // Tiles parked far off and covers larger than the screen cost nothing once left out
    // here; SDL's software renderer would otherwise scale them whole into a scratch picture.
    float x0 = poly[0].position.x, x1 = x0, y0 = poly[0].position.y, y1 = y0;
    for (int i = 1; i < n; ++i) {
      x0 = std::min(x0, poly[i].position.x), x1 = std::max(x1, poly[i].position.x);
      y0 = std::min(y0, poly[i].position.y), y1 = std::max(y1, poly[i].position.y);
    }
    if (x1 <= clipLeft || x0 >= clipRight || y1 <= clipBottom || y0 >= clipTop) continue;
    const Texture* tex = q.texture ? q.texture : white;
    SDL_Texture* sdlTex = impl_->textureFor(renderer_, *tex);
    if (!sdlTex) continue;
    if (sdlTex != batchTexture || q.blend != batchBlend) {
      flush();
      batchTexture = sdlTex;
      batchBlend = q.blend;
    }
    SDL_Color col{toByte(q.color.r), toByte(q.color.g), toByte(q.color.b), toByte(q.color.a)};
    if (kind_ == Kind::Software && isAxisAligned(poly, n)) {
      flush();
      if (tex == white) fill(poly, col, q.blend, outH);
      else blit(sdlTex, *tex, poly, col, q.blend, outW, outH);
      ++stats_.quads;
      continue;
    }
    const int base = static_cast<int>(verts.size());
    for (int i = 0; i < n; ++i)
      verts.push_back(
          {{poly[i].position.x, static_cast<float>(outH) - poly[i].position.y}, col, {poly[i].uv.x, poly[i].uv.y}});
    for (int i = 1; i + 1 < n; ++i) {
      idx.push_back(base);
      idx.push_back(base + i);
      idx.push_back(base + i + 1);
    }
    ++stats_.quads;
  }
  flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

// One axis of a blit cut to the picture [lo, hi): the edge [a, b) (whole
// pixels) and its texels [texel, texel + count) become the part inside, with
// the texels rounded to whole ones. It depends on the quad and the picture's
// size alone, so a part redrawn later matches the whole frame drawn before.
// `reversed`: the picture runs from b to a (a flip).
struct ClippedSpan {
  float a, b;
  int texel, count;
};

ClippedSpan clipSpan(float a, float b, int texel, int count, float lo, float hi, bool reversed) {
  const float va = std::max(a, lo), vb = std::min(b, hi);
  if (va <= a && vb >= b) return {a, b, texel, count};
  if (vb <= va) return {va, va, texel, 0};
  const float length = b - a;
  float f0 = (va - a) / length, f1 = (vb - a) / length;
  if (reversed) std::tie(f0, f1) = std::pair(1.0f - f1, 1.0f - f0);
  const int t0 = std::clamp(static_cast<int>(std::lround(f0 * static_cast<float>(count))), 0, count - 1);
  const int t1 = std::clamp(static_cast<int>(std::lround(f1 * static_cast<float>(count))), t0 + 1, count);
  return {va, vb, texel + t0, t1 - t0};
}

// An axis-aligned quad's place in SDL pixels, its edges rounded on their own so
// that quads sharing an edge meet without a gap; nothing when it is empty.
std::optional<SDL_FRect> pixelBox(const ClipVertex* p, int outH) {
  const float left = std::round(p[0].position.x), right = std::round(p[1].position.x);
  const float top = std::round(static_cast<float>(outH) - p[3].position.y);
  const float bottom = std::round(static_cast<float>(outH) - p[0].position.y);
  if (right <= left || bottom <= top) return std::nullopt;
  return SDL_FRect{left, top, right - left, bottom - top};
}

}  // namespace

void SdlRenderDevice::fill(const ClipVertex* p, SDL_Color col, BlendMode blend, int outH) {
  const std::optional<SDL_FRect> area = pixelBox(p, outH);
  if (!area) return;
  SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  SDL_RenderFillRectF(renderer_, &*area);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  ++stats_.batches;
}

void SdlRenderDevice::blit(SDL_Texture* sdlTex, const Texture& tex, const ClipVertex* p, SDL_Color col, BlendMode blend,
                           int outW, int outH) {
  const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
  float u0 = std::min(p[0].uv.x, p[1].uv.x), u1 = std::max(p[0].uv.x, p[1].uv.x);
  float vTop = std::min(p[3].uv.y, p[0].uv.y), vBottom = std::max(p[3].uv.y, p[0].uv.y);
  int flip = SDL_FLIP_NONE;
  if (p[0].uv.x > p[1].uv.x) flip |= SDL_FLIP_HORIZONTAL;
  if (p[3].uv.y > p[0].uv.y) flip |= SDL_FLIP_VERTICAL;  // the quad's top shows the picture's bottom
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(vTop * th)), 0, 0};
  src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
  src.h = static_cast<int>(std::lround(vBottom * th)) - src.y;
  if (src.w <= 0 || src.h <= 0) return;
  const std::optional<SDL_FRect> box = pixelBox(p, outH);
  if (!box) return;
  const float left = box->x, right = box->x + box->w, top = box->y, bottom = box->y + box->h;
  const int width = static_cast<int>(box->w), height = static_cast<int>(box->h);
  const bool asItIs =
      width == src.w && height == src.h && flip == SDL_FLIP_NONE && (col.r & col.g & col.b & col.a) == 255;
  SDL_Texture* prepared = nullptr;
  if (!asItIs && static_cast<size_t>(width) * static_cast<size_t>(height) * 4 <= kLargestPrepared)
    prepared = impl_->preparedFor(renderer_, tex, src, width, height, col, flip);
  if (asItIs || prepared) {
    // One to one: SDL clips it to the picture and the drawing limit exactly.
    SDL_Texture* drawn = prepared ? prepared : sdlTex;
    if (prepared) src = {0, 0, width, height};
    const SDL_Rect to{static_cast<int>(left), static_cast<int>(top), width, height};
    SDL_SetTextureBlendMode(drawn, sdlBlend(blend));
    SDL_RenderCopy(renderer_, drawn, &src, &to);
    ++stats_.batches;
    return;
  }
  SDL_SetTextureBlendMode(sdlTex, sdlBlend(blend));
  // Cut to the picture: SDL scales a quad that crosses the picture's edge
  // whole into a scratch picture first (and a flipped one always). Within the
  // picture, SDL clips to the drawing limit itself.
  const ClippedSpan across =
      clipSpan(left, right, src.x, src.w, 0.0f, static_cast<float>(outW), flip & SDL_FLIP_HORIZONTAL);
  const ClippedSpan down =
      clipSpan(top, bottom, src.y, src.h, 0.0f, static_cast<float>(outH), flip & SDL_FLIP_VERTICAL);
  if (across.count <= 0 || down.count <= 0) return;
  src = {across.texel, down.texel, across.count, down.count};
  SDL_FRect dst{across.a, down.a, across.b - across.a, down.b - down.a};
  SDL_SetTextureColorMod(sdlTex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(sdlTex, col.a);
  if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, sdlTex, &src, &dst);
  else SDL_RenderCopyExF(renderer_, sdlTex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(sdlTex, 255, 255, 255);
  SDL_SetTextureAlphaMod(sdlTex, 255);
  ++stats_.batches;
}

Image SdlRenderDevice::readPixels() {
  Image out(width(), height());
  if (out.empty()) return {};
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.rgba.data(), out.width * 4) != 0) {
    log::error(std::string("cannot read the frame back: ") + SDL_GetError());
    return {};
  }
  return out;
}

void SdlRenderDevice::present() {
  if (surface_ && window_) {
    presentToWindowSurface();
  } else if (impl_->drawingToCanvas) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
    impl_->canvasHoldsFrame = true;
  } else {
    SDL_RenderPresent(renderer_);
  }
  ++impl_->frame;
  impl_->trimPrepared();
  // Often enough that the uploads of textures just dropped (the texts of a
  // ticking clock, a finished board's pictures) do not pile up.
  if (impl_->frame % 60 == 0) impl_->releaseUnused();
}

std::string SdlRenderDevice::describe() const { return impl_->description; }

size_t SdlRenderDevice::uploadCount() const { return impl_->uploads.size(); }

}  // namespace engine
