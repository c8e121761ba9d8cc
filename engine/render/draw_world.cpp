// drawWorld: cameras, masks, draw lists, the GUI pass; screenshots.
#include "engine/render/draw_world.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/world.h"

namespace engine {

namespace {

class GuiLayer : public FrameSystem {
 public:
  Gui gui;
  long lastPassFrame = -1;
  void tick(World&) override {}
};

struct ListenerRegistry {
  std::vector<CameraRenderListener*> items;
};
ListenerRegistry& listeners() {
  static auto* r = new ListenerRegistry;  // never destroyed, like the drawables'
  return *r;
}

// Per-frame scratch kept between frames so steady frames allocate nothing.
struct Scratch {
  DrawList list;
  std::vector<Drawable*> visible;
  std::vector<MaskArea> masks;
  // The raised trees' drawables, one list per tree, front-most last.
  std::vector<std::vector<Drawable*>> raised;
};
Scratch& scratch() {
  static Scratch s;
  return s;
}

bool inWorld(Component& c, const World& w) { return c.isActiveAndEnabled() && &c.object().world() == &w; }

void buildList(World& world, Camera& camera, DrawList& list, std::vector<MaskArea>& masks,
               const std::vector<Drawable*>& drawables) {
  list.clear();
  masks.clear();
  std::vector<MaskArea> none;
  RenderContext probe(camera, list, none);
  for (SpriteMask* m : SpriteMask::all()) {
    if (!inWorld(*m, world) || !(camera.cullingMask & layerBit(m->object().layer()))) continue;
    MaskArea a;
    if (m->screenArea(probe, a)) masks.push_back(a);
  }
  RenderContext ctx(camera, list, masks);
  for (Drawable* d : drawables) {
    Component& c = d->drawableComponent();
    if (camera.cullingMask & layerBit(c.object().layer())) d->draw(ctx);
  }
  list.sort();
}

}  // namespace

Gui& gui() { return world().system<GuiLayer>().gui; }

Gui& runGuiPass(World& world, int screenWidth, int screenHeight) {
  GuiLayer& layer = world.system<GuiLayer>();
  // Once per frame: a headless step and a screenshot of the same frame must not
  // both deliver the frame's clicks.
  const long frame = world.clock().frameCount();
  if (layer.lastPassFrame == frame) return layer.gui;
  layer.lastPassFrame = frame;
  layer.gui.beginFrame(world.input(), screenWidth, screenHeight);
  world.runGuiPass();
  return layer.gui;
}

CameraRenderListener::CameraRenderListener() { listeners().items.push_back(this); }
CameraRenderListener::~CameraRenderListener() { std::erase(listeners().items, this); }

static std::vector<Camera*> camerasInOrder(World& world) {
  std::vector<Camera*> cams;
  for (Camera* c : world.findAll<Camera>())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cams;
}

static void collectDrawables(World& world, std::vector<Drawable*>& out) {
  Drawable::compact();
  out.clear();
  for (Drawable* d : Drawable::all())
    if (d && inWorld(d->drawableComponent(), world)) out.push_back(d);
}

// Moves the drawables of the world's raised trees out of `visible` into one
// list per tree; a drawable in two nested trees goes with the later one.
static void splitRaised(World& world, std::vector<Drawable*>& visible, std::vector<std::vector<Drawable*>>& raised) {
  for (auto& r : raised) r.clear();
  std::vector<SceneObject*> roots = world.raisedObjects();
  if (roots.empty()) return;
  if (raised.size() < roots.size()) raised.resize(roots.size());
  std::erase_if(visible, [&](Drawable* d) {
    const SceneObject& o = d->drawableComponent().object();
    for (size_t i = roots.size(); i-- > 0;)
      if (roots[i] && (&o == roots[i] || o.isDescendantOf(roots[i]))) {
        raised[i].push_back(d);
        return true;
      }
    return false;
  });
}

static void clearFor(Camera& cam, RenderDevice& device, const Color* background) {
  if (!background && cam.clearFlags != Camera::ClearFlags::SolidColor) return;
  Rect r = cam.pixelRect();
  device.clear(background ? *background : cam.backgroundColor, &r);
}

DrawWorldStats drawWorld(World& world, RenderDevice& device) {
  using Clock = std::chrono::steady_clock;
  DrawWorldStats stats;
  Scratch& s = scratch();
  const Rect screenRect{0, 0, static_cast<float>(device.width()), static_cast<float>(device.height())};
  std::vector<Camera*> cams = camerasInOrder(world);
  // Nothing to draw with: the screen is black, not whatever was there before.
  if (cams.empty()) device.clear(Color::black());
  auto t0 = Clock::now();
  collectDrawables(world, s.visible);
  splitRaised(world, s.visible, s.raised);
  stats.buildSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  auto drawThrough = [&](Camera& cam, const std::vector<Drawable*>& drawables) {
    auto t1 = Clock::now();
    buildList(world, cam, s.list, s.masks, drawables);
    stats.buildSeconds += std::chrono::duration<double>(Clock::now() - t1).count();
    Rect vp = cam.pixelRect();
    float x0 = std::max(vp.x, 0.0f), y0 = std::max(vp.y, 0.0f);
    float x1 = std::min(vp.xMax(), screenRect.width), y1 = std::min(vp.yMax(), screenRect.height);
    if (x1 > x0 && y1 > y0) device.draw(s.list, {x0, y0, x1 - x0, y1 - y0});
    stats.quads += static_cast<int>(s.list.size());
  };
  for (Camera* cam : cams) {
    clearFor(*cam, device, nullptr);
    drawThrough(*cam, s.visible);
    ++stats.cameras;
    // Copy: a listener may create or destroy listeners.
    auto ls = listeners().items;
    for (CameraRenderListener* l : ls)
      if (std::find(listeners().items.begin(), listeners().items.end(), l) != listeners().items.end())
        l->onCameraRendered(*cam);
  }
  // The raised trees come after every camera's view, through the cameras that
  // see them, so nothing of the ordinary scene can cover them.
  for (const auto& tree : s.raised)
    if (!tree.empty())
      for (Camera* cam : cams) drawThrough(*cam, tree);
  // The GUI pass: controls read this frame's input and draw above every camera.
  Gui& g = runGuiPass(world, device.width(), device.height());
  if (!g.drawList().empty()) {
    DrawList guiList = g.drawList();
    guiList.sort();
    device.draw(guiList, screenRect);
    stats.quads += static_cast<int>(guiList.size());
  }
  return stats;
}

void drawCamera(World& world, Camera& camera, RenderDevice& device, const Color* background) {
  // Its own lists: a camera listener may call this while drawWorld is drawing.
  Scratch s;
  collectDrawables(world, s.visible);
  clearFor(camera, device, background);
  buildList(world, camera, s.list, s.masks, s.visible);
  device.draw(s.list, camera.pixelRect());
}

bool saveScreenshot(World& world, const std::string& path) {
  auto dev = SdlRenderDevice::headless(std::max(1, world.screen().width()), std::max(1, world.screen().height()));
  if (!dev) return false;
  drawWorld(world, *dev);
  Image img = dev->readPixels();
  // A screenshot is of an opaque screen.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return savePng(img, path);
}

Image renderCameraImage(World& world, Camera& camera, Color background) {
  auto dev = SdlRenderDevice::headless(std::max(1, world.screen().width()), std::max(1, world.screen().height()));
  if (!dev) return {};
  dev->clear(Color::clear());
  drawCamera(world, camera, *dev, &background);
  Image full = dev->readPixels();
  Rect r = camera.pixelRect();
  int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, full.width);
  int x1 = std::clamp(static_cast<int>(std::lround(r.xMax())), 0, full.width);
  int y0 = std::clamp(static_cast<int>(std::lround(full.height - r.yMax())), 0, full.height);
  int y1 = std::clamp(static_cast<int>(std::lround(full.height - r.y)), 0, full.height);
  if (x1 <= x0 || y1 <= y0) return {};
  Image out(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y) std::copy_n(full.at(x0, y), static_cast<size_t>(out.width) * 4, out.at(0, y - y0));
  return out;
}

bool ScreenshotRecorder::createFolder() {
  std::error_code ec;
  std::filesystem::create_directories(folderName, ec);
  if (ec) {
    log::error("cannot create the folder " + folderName + ": " + ec.message());
    return false;
  }
  return true;
}

Image ScreenshotRecorder::captureTransparent() {
  Camera* cam = mainCamera.get();
  if (!cam) {
    log::warning("screenshot recorder has no camera");
    picture_ = {};
    return picture_;
  }
  Image black = renderCameraImage(world(), *cam, Color::black());
  Image white = renderCameraImage(world(), *cam, Color::white());
  picture_ = deriveTransparency(black, white);
  return picture_;
}

bool ScreenshotRecorder::savePng(const std::string& fileName) {
  // A file name is a name, not a path: no way out of the folder.
  if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos ||
      fileName == "." || fileName == "..") {
    log::error("screenshot name refused: " + fileName);
    return false;
  }
  return engine::savePng(picture_, folderName + "/" + fileName + ".png");
}

}  // namespace engine
