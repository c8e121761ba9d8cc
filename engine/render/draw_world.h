// Drawing a whole World: every enabled camera in depth order, each clearing as
// set and drawing the drawables on its layers, then the immediate-mode GUI
// pass on top. Also screenshots of the whole screen and of one camera, and the
// screenshot recorder (one camera over black and over white, made transparent).
#pragma once

#include <string>

#include "engine/behaviour.h"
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

// Draws one frame of `world` onto `device` (does not present). The world's
// raised trees are drawn last, above every camera's ordinary view.
DrawWorldStats drawWorld(World& world, RenderDevice& device);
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
  int frameRate = 30;            // the capture frame rate asked of the clock
  Weak<Camera> mainCamera;       // the camera whose view is captured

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
