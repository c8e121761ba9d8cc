// drawWorld: cameras, masks, draw lists, the GUI pass; screenshots.
#include "engine/render/draw_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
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
  for (Camera* c : world.cameras())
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

namespace {

// A quick 64-bit mix over the values that reach the screen.
struct Fingerprint {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  void add(std::uint64_t v) {
    h = (h ^ v) * 0xff51afd7ed558ccdull;
    h ^= h >> 32;
  }
  void add(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    add(static_cast<std::uint64_t>(bits));
  }
  void add(Vec2 v) {
    std::uint32_t x, y;
    std::memcpy(&x, &v.x, sizeof x);
    std::memcpy(&y, &v.y, sizeof y);
    add(static_cast<std::uint64_t>(x) << 32 | y);
  }
  void add(Color c) { add(Vec2{c.r, c.g}), add(Vec2{c.b, c.a}); }
  void add(const Rect& r) { add(Vec2{r.x, r.y}), add(Vec2{r.width, r.height}); }
  // In drawing order; the sort keys only decide that order, so they are left out.
  void add(const DrawList& list) {
    add(static_cast<std::uint64_t>(list.size()));
    for (const DrawQuad& q : list.quads()) {
      add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(q.texture)));
      if (q.texture) add(q.texture->id()), add(q.texture->version());
      for (Vec2 c : q.corners) add(c);
      for (Vec2 uv : q.uvs) add(uv);
      add(q.color);
      add(static_cast<std::uint64_t>(q.blend == BlendMode::Additive) | (q.hasMask ? 2u : 0u));
      if (q.hasMask) add(q.mask);
    }
  }
};

}  // namespace

void buildPicture(World& world, int width, int height, FramePicture& out) {
  using StopWatch = std::chrono::steady_clock;
  out.width = width;
  out.height = height;
  out.stats = {};
  Scratch& s = scratch();
  std::vector<Camera*> cams = camerasInOrder(world);
  auto t0 = StopWatch::now();
  collectDrawables(world, s.visible);
  splitRaised(world, s.visible, s.raised);
  size_t views = cams.size();
  for (const auto& tree : s.raised)
    if (!tree.empty()) views += cams.size();
  // Views keep their lists between frames, so steady frames allocate nothing.
  if (out.views.size() < views) out.views.resize(views);
  out.viewCount = 0;
  Fingerprint f;
  f.add(static_cast<std::uint64_t>(width)), f.add(static_cast<std::uint64_t>(height));
  f.add(static_cast<std::uint64_t>(views));
  auto addView = [&](Camera& cam, const std::vector<Drawable*>& drawables, bool ordinary) {
    FramePicture::View& v = out.views[out.viewCount++];
    v.camera = &cam;
    v.ordinary = ordinary;
    v.clears = ordinary && cam.clearFlags == Camera::ClearFlags::SolidColor;
    v.background = cam.backgroundColor;
    v.pixelRect = cam.pixelRect();
    buildList(world, cam, v.list, s.masks, drawables);
    v.versions.clear();
    for (const DrawQuad& q : v.list.quads()) v.versions.push_back(q.texture ? q.texture->version() : 0);
    f.add(static_cast<std::uint64_t>(v.clears) | (ordinary ? 2u : 0u));
    if (v.clears) f.add(v.background);
    f.add(v.pixelRect);
    f.add(v.list);
    out.stats.quads += static_cast<int>(v.list.size());
  };
  for (Camera* cam : cams) {
    addView(*cam, s.visible, true);
    ++out.stats.cameras;
  }
  // The raised trees come after every camera's view, through the cameras that
  // see them, so nothing of the ordinary scene can cover them.
  for (const auto& tree : s.raised)
    if (!tree.empty())
      for (Camera* cam : cams) addView(*cam, tree, false);
  // The GUI pass: controls read this frame's input and draw above every camera.
  Gui& g = runGuiPass(world, width, height);
  out.gui = g.drawList();
  out.gui.sort();
  out.guiVersions.clear();
  for (const DrawQuad& q : out.gui.quads()) out.guiVersions.push_back(q.texture ? q.texture->version() : 0);
  f.add(out.gui);
  out.stats.quads += static_cast<int>(out.gui.size());
  out.fingerprint = f.h;
  out.stats.buildSeconds = std::chrono::duration<double>(StopWatch::now() - t0).count();
}

void drawPicture(const FramePicture& picture, RenderDevice& device) {
  const Rect screenRect{0, 0, static_cast<float>(device.width()), static_cast<float>(device.height())};
  // Nothing to draw with: the screen is black, not whatever was there before.
  if (picture.viewCount == 0) device.clear(Color::black());
  for (size_t i = 0; i < picture.viewCount; ++i) {
    const FramePicture::View& v = picture.views[i];
    if (v.clears) device.clear(v.background, &v.pixelRect);
    const Rect& vp = v.pixelRect;
    float x0 = std::max(vp.x, 0.0f), y0 = std::max(vp.y, 0.0f);
    float x1 = std::min(vp.xMax(), screenRect.width), y1 = std::min(vp.yMax(), screenRect.height);
    if (x1 > x0 && y1 > y0) device.draw(v.list, {x0, y0, x1 - x0, y1 - y0});
    if (!v.ordinary) continue;
    // Copy: a listener may create or destroy listeners.
    auto ls = listeners().items;
    for (CameraRenderListener* l : ls)
      if (std::find(listeners().items.begin(), listeners().items.end(), l) != listeners().items.end())
        l->onCameraRendered(*v.camera);
  }
  if (!picture.gui.empty()) device.draw(picture.gui, screenRect);
}

DrawWorldStats drawWorld(World& world, RenderDevice& device) {
  // Its own picture: a camera listener may call this while another is drawn.
  FramePicture picture;
  buildPicture(world, device.width(), device.height(), picture);
  drawPicture(picture, device);
  return picture.stats;
}

namespace {

bool sameQuad(const DrawQuad& a, std::uint64_t va, const DrawQuad& b, std::uint64_t vb) {
  return a.texture == b.texture && va == vb && a.corners == b.corners && a.uvs == b.uvs && a.color == b.color &&
         a.blend == b.blend && a.hasMask == b.hasMask && (!a.hasMask || a.mask == b.mask);
}

// The changed parts of a picture as a few disjoint boxes. Boxes that touch
// are merged (a quad drawn twice where two boxes overlap would blend twice);
// past kMostAreas the pair that grows least when joined is merged.
class ChangedBoxes {
 public:
  static constexpr size_t kMostAreas = 8;
  explicit ChangedBoxes(float limit) : limit_(limit) {}

  void add(const DrawQuad& q) {
    float x0 = q.corners[0].x, y0 = q.corners[0].y, x1 = x0, y1 = y0;
    for (Vec2 c : q.corners) {
      x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
      x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    add(Rect{x0, y0, x1 - x0, y1 - y0});
  }

  void add(Rect r) {
    // Whatever the new box touches joins it, until it touches nothing more.
    for (size_t i = 0; i < boxes_.size();) {
      if (touch(boxes_[i], r)) {
        r = join(boxes_[i], r);
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
      } else {
        ++i;
      }
    }
    boxes_.push_back(r);
    while (boxes_.size() > kMostAreas) mergeCheapestPair();
    area_ = 0;
    for (const Rect& b : boxes_) area_ += areaOf(b);
  }

  // Whether so much changed that a whole redraw is as cheap: the caller may stop looking.
  bool tooMuch() const { return area_ > limit_; }
  std::vector<Rect>& boxes() { return boxes_; }

 private:
  static Rect join(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
  }
  static bool touch(const Rect& a, const Rect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
  }
  static float areaOf(const Rect& r) { return r.width * r.height; }

  void mergeCheapestPair() {
    size_t bi = 0, bj = 1;
    float best = 1e30f;
    for (size_t i = 0; i < boxes_.size(); ++i)
      for (size_t j = i + 1; j < boxes_.size(); ++j) {
        const float growth = areaOf(join(boxes_[i], boxes_[j])) - areaOf(boxes_[i]) - areaOf(boxes_[j]);
        if (growth < best) best = growth, bi = i, bj = j;
      }
    Rect joined = join(boxes_[bi], boxes_[bj]);
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bj));
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bi));
    add(joined);
  }

  float limit_;
  float area_ = 0;
  std::vector<Rect> boxes_;
};

// Adds the quads in which two sorted lists differ. A quad shown or hidden
// shifts the rest of the list: after a difference the walk looks a little
// ahead in either list for the quad it just met, and takes the quads skipped
// as shown or hidden; otherwise the quad changed where it stands.
void addChanges(const DrawList& a, const std::vector<std::uint64_t>& va, const DrawList& b,
                const std::vector<std::uint64_t>& vb, ChangedBoxes& out) {
  constexpr size_t kLookAhead = 32;
  const auto& qa = a.quads();
  const auto& qb = b.quads();
  size_t i = 0, j = 0;
  while (i < qa.size() && j < qb.size() && !out.tooMuch()) {
    if (sameQuad(qa[i], va[i], qb[j], vb[j])) {
      ++i, ++j;
      continue;
    }
    bool resynced = false;
    for (size_t k = 1; k <= kLookAhead && !resynced; ++k) {
      if (i + k < qa.size() && sameQuad(qa[i + k], va[i + k], qb[j], vb[j])) {
        for (size_t h = i; h < i + k; ++h) out.add(qa[h]);  // hidden
        i += k;
        resynced = true;
      } else if (j + k < qb.size() && sameQuad(qa[i], va[i], qb[j + k], vb[j + k])) {
        for (size_t h = j; h < j + k; ++h) out.add(qb[h]);  // shown
        j += k;
        resynced = true;
      }
    }
    if (resynced) continue;
    out.add(qa[i++]);
    out.add(qb[j++]);
  }
  for (; i < qa.size() && !out.tooMuch(); ++i) out.add(qa[i]);
  for (; j < qb.size() && !out.tooMuch(); ++j) out.add(qb[j]);
}

}  // namespace

std::optional<std::vector<Rect>> changedAreas(const FramePicture& a, const FramePicture& b) {
  if (a.width != b.width || a.height != b.height || a.viewCount != b.viewCount) return std::nullopt;
  const float screen = static_cast<float>(b.width) * static_cast<float>(b.height);
  ChangedBoxes changes(0.5f * screen);
  for (size_t i = 0; i < a.viewCount; ++i) {
    const FramePicture::View &u = a.views[i], &v = b.views[i];
    if (u.clears != v.clears || (u.clears && u.background != v.background) || !(u.pixelRect == v.pixelRect))
      return std::nullopt;
    addChanges(u.list, u.versions, v.list, v.versions, changes);
  }
  addChanges(a.gui, a.guiVersions, b.gui, b.guiVersions, changes);
  if (changes.tooMuch()) return std::nullopt;
  // Whole pixels, and one more all round for filtering at the edges; boxes that
  // now meet are joined (never drawn twice).
  ChangedBoxes onScreen(screen);
  for (const Rect& r : changes.boxes()) {
    const float x0 = std::max(0.0f, std::floor(r.x) - 1), y0 = std::max(0.0f, std::floor(r.y) - 1);
    const float x1 = std::min(static_cast<float>(b.width), std::ceil(r.xMax()) + 1);
    const float y1 = std::min(static_cast<float>(b.height), std::ceil(r.yMax()) + 1);
    if (x1 > x0 && y1 > y0) onScreen.add(Rect{x0, y0, x1 - x0, y1 - y0});
  }
  if (onScreen.tooMuch()) return std::nullopt;
  return std::move(onScreen.boxes());
}

bool FramePresenter::present(World& world, RenderDevice& device, bool quiet) {
  const bool resting = valid_ && quiet && stillFrames_ >= kStillFramesBeforeResting;
  restedLast_ = resting && !restedLast_;
  if (restedLast_) return false;
  buildPicture(world, device.width(), device.height(), picture_);
  ++built_;
  if (valid_ && picture_.fingerprint == shown_.fingerprint) {
    ++stillFrames_;
    return false;
  }
  const bool stoodStill = stillFrames_ > 0;  // the last frame showed nothing new
  stillFrames_ = 0;
  drawnAreas_.clear();
  bool small = false;
  if (valid_) {
    // A part redrawn costs its area; past half the screen a whole frame is as cheap.
    std::optional<std::vector<Rect>> areas = changedAreas(shown_, picture_);
    small = areas.has_value();
    if (small && !areas->empty() && device.limitDrawingTo(&areas->front())) drawnAreas_ = std::move(*areas);
  }
  // Keeping a frame costs a copy: worth it for a small change after the
  // picture stood still (a clock ticking on a still board), not while
  // everything moves nor for the first frame of a move.
  if (drawnAreas_.empty()) {
    device.keepFrame(stoodStill && small);
    drawPicture(picture_, device);
  } else {
    for (size_t i = 0; i < drawnAreas_.size(); ++i) {
      if (i > 0) device.limitDrawingTo(&drawnAreas_[i]);
      drawPicture(picture_, device);
    }
    device.limitDrawingTo(nullptr);
  }
  device.present();
  std::swap(picture_, shown_);
  valid_ = true;
  return true;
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
