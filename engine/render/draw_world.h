// Drawing a whole World: every enabled camera in depth order, each clearing as
// set and drawing the drawables on its layers, then the immediate-mode GUI
// pass on top. Also screenshots of the whole screen and of one camera, and the
// screenshot recorder (one camera over black and over white, made transparent).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/render/draw_list.h"
#include "engine/render/gui.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"

namespace engine {

class Camera;
class World;

struct DrawWorldStats {
  int cameras = 0;
  int quads = 0;
  double buildSeconds = 0;  // building and sorting the draw lists (engine CPU)
};

// One frame's picture as draw lists, built without a device: every enabled
// camera's view in depth order, then the raised trees through every camera,
// the GUI on top, and a fingerprint of all that
// reaches the screen (sizes, clear colours, viewports, every quad's texture
// and version, corners, uvs, colour, blend and mask), so that two frames with
// equal fingerprints show the same pixels.
struct FramePicture {
  struct View {
    Camera* camera = nullptr;
    bool ordinary = true;  // the camera's own view (false: a raised tree through it)
    bool clears = false;
    Color background;
    Rect pixelRect;
    DrawList list;
    std::vector<std::uint64_t> versions;  // each quad's texture version, as drawn
  };
  int width = 0, height = 0;
  std::vector<View> views;  // the first viewCount are this frame's
  size_t viewCount = 0;
  DrawList gui;
  std::vector<std::uint64_t> guiVersions;
  std::uint64_t fingerprint = 0;
  DrawWorldStats stats;
};

// Builds the frame of `world` for a screen of that size (runs the GUI pass).
void buildPicture(World& world, int width, int height, FramePicture& out);
// Draws a built picture onto `device` (does not present).
void drawPicture(const FramePicture& picture, RenderDevice& device);
// The screen areas (a few, disjoint; none when nothing differs) in which two
// pictures differ, or nothing when they differ in their make-up (size,
// cameras, viewports, clear colours) or in more than half the screen, and a
// whole redraw is right or as cheap.
std::optional<std::vector<Rect>> changedAreas(const FramePicture& before, const FramePicture& after);
// Builds and draws one frame of `world` onto `device` (does not present). The
// world's raised trees are drawn last, above every camera's ordinary view.
DrawWorldStats drawWorld(World& world, RenderDevice& device);

// The window's way of drawing: every frame is built (the GUI pass and its
// clicks run with it) unless the picture rests (below), but it is drawn and
// presented only when its fingerprint differs from the last presented one,
// or after invalidate().
// When only small parts changed (the clock's text, the two tiles of a pair)
// and the device can keep the rest, only those parts are drawn again.
class FramePresenter {
 public:
  // Returns true when the frame was drawn and presented. `quiet`: nothing
  // came from outside (no event) since the last frame. A picture that has
  // stood still for kStillFramesBeforeResting quiet frames is then built
  // only every other frame: what changes on its own (a clock) shows at most
  // one frame late, a still board costs half, and any event is met at once.
  bool present(World& world, RenderDevice& device, bool quiet = false);
  static constexpr int kStillFramesBeforeResting = 25;
  // The window's contents were lost or resized: the next frame is drawn.
  void invalidate() { valid_ = false; }
  const FramePicture& lastPicture() const { return shown_; }
  // Pictures built so far (a resting frame builds none).
  long picturesBuilt() const { return built_; }
  // The areas drawn by the last present; none when it was drawn whole.
  const std::vector<Rect>& lastDrawnAreas() const { return drawnAreas_; }

 private:
  FramePicture picture_, shown_;
  std::vector<Rect> drawnAreas_;
  bool valid_ = false;
  int stillFrames_ = 0;      // frames in a row that showed nothing new
  bool restedLast_ = false;  // the last frame was not built
  long built_ = 0;
};
// Draws one camera's view only; `background` overrides its clear colour.
void drawCamera(World& world, Camera& camera, RenderDevice& device, const Color* background = nullptr);

// Renders the world at its screen size on a software surface and writes it as
// PNG. For `--screenshot` after the headless runner's last frame.
bool saveScreenshot(World& world, const std::string& path);
// One camera's view, cropped to its pixel rectangle, drawn over `background`.
Image renderCameraImage(World& world, Camera& camera, Color background);

// The world's immediate-mode GUI, for behaviours' onGui().
Gui& gui();
// Runs the GUI pass (every behaviour's onGui) for a screen of that size and
// returns the GUI with what it drew. drawWorld calls it; a headless run that
// draws nothing can call it after each step so GUI buttons still work.
Gui& runGuiPass(World& world, int screenWidth, int screenHeight);

// Listens for cameras having drawn (in drawWorld); the screenshot recorder
// counts its frames with it.
class CameraRenderListener {
 public:
  CameraRenderListener();
  virtual ~CameraRenderListener();
  virtual void onCameraRendered(Camera& camera) = 0;
};

// Renders its camera over black and over white and derives the picture with
// transparency; saves PNGs into its folder.
class ScreenshotRecorder : public Behaviour, public CameraRenderListener {
 public:
  std::string folderName = "Screenshots";
  int frameRate = 30;       // the capture frame rate asked of the clock
  Weak<Camera> mainCamera;  // the camera whose view is captured

  // Makes the folder (relative to the working directory); false on failure.
  bool createFolder();
  // The camera's view with transparency; empty without a camera.
  Image captureTransparent();
  // Writes the last captured picture to folderName + "/" + fileName + ".png".
  bool savePng(const std::string& fileName);
  const Image& picture() const { return picture_; }
  void setPicture(Image img) { picture_ = std::move(img); }

  void onCameraRendered(Camera&) override {}

 protected:
  Image picture_;
};

}  // namespace engine
