// The SDL2 backend: a resizable (HiDPI-aware) window drawn by the GPU or, on
// a machine without one, in software; the event pump that turns
// mouse, touch, keyboard, game controller, text and window events into engine
// input, screen facts, focus notices and quitting; and the frame loop. Its
// frame is the headless runner's (frame.h) plus a picture that is drawn and
// presented only when it changed.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/input.h"
#include "engine/math.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class World;

struct WindowOptions {
  std::string title = "Mahjong";
  int width = 1400;  // window points
  int height = 1000;
  bool sizeGiven = false;   // the size above was asked for (--size): it wins over the kept one
  bool fullscreen = false;  // this run in fullscreen (--fullscreen), whatever was kept
  bool windowed = false;    // this run in a window (--windowed), whatever was kept
  // Open the window as the last run left it (size, place, maximised, fullscreen) and keep
  // how this run leaves it, in the preference store. The player's runs; smoke runs don't.
  bool rememberPlacement = false;
  bool vsync = true;
  // Who draws the window. Automatic: the GPU when the machine has one, else
  // software, which is lighter than OpenGL emulated on the CPU.
  enum class Drawing { Automatic, Gpu, Software };
  Drawing drawing = Drawing::Automatic;
  // Stop after this many frames (smoke runs); negative runs until quit.
  long maxFrames = -1;
  // Runs once the first picture is on the screen: start-up work that need not
  // keep the window blank (opening the sound device takes a tenth of a second).
  std::function<void()> afterFirstPresent;
};

// Runs frames until the world asks to quit or the window is closed: events ->
// input and screen facts, world.step(real frame time), then draw and present
// when the picture differs from the one on screen. Frames come at the clock's
// target rate, or at once when an event arrives; in between the loop sleeps. Returns the process exit status: 0, or 1
// when no window or renderer could be made (reported on the error log).
int runWindowed(World& world, WindowOptions options = {});

// The key an SDL key code stands for (Key::None if the game has no use for it).
Key keyFromSdl(int sdlKeycode);

// Turns SDL events into input for one world. Kept apart from the loop so that
// the mapping can be driven with made-up events.
class SdlEventPump {
 public:
  explicit SdlEventPump(World& world) : world_(world) {}
  // Window points to drawing pixels (HiDPI) and the drawing height (for the
  // flip to a bottom-left origin).
  void setPixelScale(Vec2 scale, int drawingHeight) {
    scale_ = scale;
    drawingHeight_ = drawingHeight;
  }
  // Returns true when the event asks for fullscreen to be toggled (F11).
  bool handle(const SDL_Event& event);
  // Feeds the "Horizontal" and "Vertical" axes from the open controllers.
  void updateAxes();
  void closeControllers();
  // True once after the window lost or changed its contents (exposed, shown,
  // resized, restored): the next frame must be drawn even if nothing moved.
  bool takeContentsLost() { return std::exchange(contentsLost_, false); }

 private:
  Vec2 toPixels(float x, float y) const;
  World& world_;
  Vec2 scale_{1, 1};
  int drawingHeight_ = 0;
  bool contentsLost_ = true;
};

}  // namespace engine
