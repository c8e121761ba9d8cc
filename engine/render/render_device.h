// What drawing needs from a backend: clear an area, draw a sorted draw list
// inside a viewport, read the pixels back, present. The SDL implementation
// serves both the window and headless rendering onto a software surface.
#pragma once

#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Color;
struct SDL_Rect;

namespace engine {

class Texture;

struct RenderStats {
  int quads = 0;
  int batches = 0;  // geometry calls
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // Drawing size in pixels (HiDPI: real pixels, not window points).
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Fills `area` (screen pixels, origin bottom-left) or everything with `color`.
  virtual void clear(Color color, const Rect* area = nullptr) = 0;
  // Draws the (already sorted) list, clipped to `viewport` (screen pixels).
  virtual void draw(const DrawList& list, const Rect& viewport) = 0;
  // The current picture, top row first. Empty if the device cannot read back.
  virtual Image readPixels() = 0;
  virtual void present() = 0;
  virtual std::string describe() const = 0;
  // Limits clearing and drawing to `area` (screen pixels), or lifts the limit
  // (null). Answers false when the device cannot keep the pixels outside it
  // until the next present; callers then draw whole frames.
  virtual bool limitDrawingTo(const Rect* area) { return area == nullptr; }
  // Whether the whole frame about to be drawn is to be kept, so that later
  // frames may redraw part of it (a window then draws into a picture of its
  // own and copies it on present, which costs a full-screen copy).
  virtual void keepFrame(bool) {}
  RenderStats& stats() { return stats_; }

 protected:
  RenderStats stats_;
};

class SdlRenderDevice : public RenderDevice {
 public:
  enum class Kind { Accelerated, Software };

  // A device drawing into a window. Accelerated: SDL's GPU renderer, with a
  // picture of its own (the canvas) for kept frames. Software: SDL's software
  // renderer on a surface of the device's own, whose changed part present()
  // copies to the window's surface; nothing of OpenGL is loaded. An
  // accelerated device that cannot be made falls back to software. Null
  // (with the reason in `error`) when neither can be made.
  static std::unique_ptr<SdlRenderDevice> forWindow(SDL_Window* window, Kind wanted, bool vsync, std::string* error);
  // Headless: SDL's software renderer on a surface of its own. The software
  // renderer gives the same pixels on every run, which the tests rely on.
  static std::unique_ptr<SdlRenderDevice> headless(int width, int height);
  ~SdlRenderDevice() override;

  int width() const override;
  int height() const override;
  void clear(Color color, const Rect* area = nullptr) override;
  void draw(const DrawList& list, const Rect& viewport) override;
  Image readPixels() override;
  void present() override;
  std::string describe() const override;
  // Accelerated window devices draw kept frames into the canvas that
  // present() shows, so that a later frame may redraw only part of it;
  // surfaces (headless, software windows) keep their pixels anyway.
  bool limitDrawingTo(const Rect* area) override;
  void keepFrame(bool keep) override;
  // Textures uploaded and still held by the device.
  size_t uploadCount() const;

  // Surfaces only: a new surface of that size (contents cleared).
  bool resize(int width, int height);
  Kind kind() const { return kind_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }

 private:
  SdlRenderDevice() = default;
  // Software: an axis-aligned quad copied (scaled, tinted, blended) or, untextured, filled.
  void blit(SDL_Texture* sdlTex, const Texture& tex, const ClipVertex* corners, SDL_Color color, BlendMode blend,
            int outputWidth, int outputHeight);
  void fill(const ClipVertex* corners, SDL_Color color, BlendMode blend, int outputHeight);
  bool ensureCanvas();
  // Software windows: the surface follows the window's size (false if it cannot).
  bool fitSurfaceToWindow();
  void noteDrawn(const SDL_Rect* area);
  void presentToWindowSurface();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless and software-window target
  SDL_Window* window_ = nullptr;    // window devices
  SDL_Texture* canvas_ = nullptr;   // accelerated windows: the kept picture, made on first use
  Kind kind_ = Kind::Software;
};

}  // namespace engine
