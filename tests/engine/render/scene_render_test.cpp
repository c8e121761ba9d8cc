// Tiny scenes drawn headless on the software renderer, checked pixel by pixel:
// sprites through an orthographic camera, ordering, masks, transforms,
// viewports, culling, text, meshes, particles and screenshots.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

#include "engine/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_world.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite.h"
#include "engine/render/text_label.h"
#include "render_test_util.h"
#include "support/test_paths.h"
#include "support/test_world.h"

using namespace engine;
using namespace render_test;

namespace {

// 64 x 48 pixels, 10 pixels per world unit, world origin at pixel (32, 24).
struct Scene {
  testing_support::TestWorld tw{60, 64, 48};
  Camera* camera = nullptr;
  std::unique_ptr<SdlRenderDevice> device = SdlRenderDevice::headless(64, 48);

  Scene() {
    tw.build([&](World& w) {
      SceneObject* cam = w.createObject("Main Camera");
      cam->setTag("MainCamera");
      cam->setLocalPosition({0, 0, -10});
      camera = cam->addComponent<Camera>();
      camera->orthographicSize = 2.4f;
      camera->backgroundColor = Color::black();
    });
  }

  // A square sprite of plain colour, `units` world units wide.
  SpriteRenderer* square(const std::string& name, Vec3 pos, float units, Color c, SceneObject* parent = nullptr) {
    SpriteRenderer* r = nullptr;
    tw.build([&](World& w) {
      SceneObject* o = w.createObject(name, parent);
      o->setLocalPosition(pos);
      r = o->addComponent<SpriteRenderer>();
      r->sprite = Sprite::whole(whiteTexture(), 4.0f / units);
      r->color = c;
    });
    return r;
  }

  Image frame() {
    tw.frames(1);
    drawWorld(tw.world(), *device);
    return device->readPixels();
  }
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

}  // namespace

TEST(SceneRender, SpriteColourAndPlaceThroughOrthographicCamera) {
  Scene s;
  s.square("A", {1, 0.5f, 0}, 1, kRed);  // covers x 0.5..1.5, y 0..1 -> pixels 37..46, 24..33
  Image img = s.frame();
  expectColor(pixel(img, 37, 24), kRed);
  expectColor(pixel(img, 46, 33), kRed);
  for (auto [x, y] : {std::pair{36, 28}, {47, 28}, {40, 23}, {40, 34}}) expectColor(pixel(img, x, y), Color::black());
}

TEST(SceneRender, SortingLayerAndOrderBeatDepthAndDepthDecidesTies) {
  Scene s;
  // Near red first, then a far green with a higher order: green is drawn on top.
  auto* near = s.square("Near", {-1, 0, -1}, 1, kRed);
  auto* far = s.square("Far", {-1, 0, 5}, 1, kGreen);
  far->sortingOrder = 1;
  // Same order: the nearer (blue) wins whatever the submission order.
  s.square("NearTie", {1, 0, -1}, 1, kBlue);
  s.square("FarTie", {1, 0, 5}, 1, kRed);
  // A higher sorting layer beats a higher order.
  auto* top = s.square("Top", {0, 1.5f, 3}, 1, kBlue);
  auto* under = s.square("Under", {0, 1.5f, -3}, 1, kGreen);
  top->setSortingLayerName("SceneRenderFront");
  under->sortingOrder = 50;
  (void)near;
  Image img = s.frame();
  expectColor(pixel(img, 22, 24), kGreen);
  expectColor(pixel(img, 42, 24), kBlue);
  expectColor(pixel(img, 32, 39), kBlue);
}

TEST(SceneRender, MaskClipsOnlyRenderersThatOptInAndInItsRange) {
  Scene s;
  auto* face = s.square("Face", {0, 0, 0}, 3, kRed);  // 30 x 30 pixels
  face->maskInteraction = MaskInteraction::VisibleInsideMask;
  face->sortingOrder = 10;
  auto* other = s.square("Other", {0, 0, 1}, 4, kGreen);  // behind, not masked
  other->sortingOrder = 0;
  s.tw.build([&](World& w) {
    SceneObject* m = w.createObject("Mask");
    auto* mask = m->addComponent<SpriteMask>();
    mask->size = {1, 1};  // 10 x 10 pixels around the centre
    mask->isCustomRangeActive = true;
    mask->backSortingOrder = 10;
    mask->frontSortingOrder = 11;
  });
  Image img = s.frame();
  expectColor(pixel(img, 32, 24), kRed);  // inside the mask
  expectColor(pixel(img, 28, 20), kRed);
  expectColor(pixel(img, 40, 24), kGreen);  // face clipped away, green shows
  expectColor(pixel(img, 32, 32), kGreen);
  // Out of the mask's range: the face is under no mask and not drawn at all.
  face->sortingOrder = 12;
  img = s.frame();
  expectColor(pixel(img, 32, 24), kGreen);
}

TEST(SceneRender, RotatedAndScaledParentCarriesChildren) {
  Scene s;
  SceneObject* parent = nullptr;
  s.tw.build([&](World& w) { parent = w.createObject("Parent"); });
  s.square("Child", {1.5f, 0, 0}, 1, kRed, parent);
  parent->setLocalEulerAngles({0, 0, 90});  // child swings from +x to +y
  parent->setLocalScale({1, 1, 1});
  Image img = s.frame();
  expectColor(pixel(img, 32, 39), kRed);
  expectColor(pixel(img, 47, 24), Color::black());
  // Tilted about y by 60 degrees: the square shows half as wide.
  parent->setLocalEulerAngles({0, 60, 0});
  img = s.frame();
  expectColor(pixel(img, 39, 24), kRed);
  expectColor(pixel(img, 40 + 1, 24), kRed);
  expectColor(pixel(img, 45, 24), Color::black());  // unrotated it would reach 51
}

TEST(SceneRender, ViewportCullingMaskDepthOrderAndClearFlags) {
  Scene s;
  s.camera->viewport = {0, 0, 0.5f, 1};  // left half; aspect changes, scale stays
  s.camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
  s.square("Wide", {0, 0, 0}, 20, kRed);  // fills whatever sees it
  int uiLayer = drawingLayerId("UI");
  auto* overlay = s.square("Overlay", {0, 0, 0}, 20, kBlue);
  overlay->object().setLayer(uiLayer);
  s.camera->cullingMask = ~layerBit(uiLayer);
  Camera* second = nullptr;
  s.tw.build([&](World& w) {
    SceneObject* o = w.createObject("Overlay Camera");
    o->setLocalPosition({0, 0, -10});
    second = o->addComponent<Camera>();
    second->depth = 1;
    second->viewport = {0.5f, 0, 0.5f, 0.5f};
    second->cullingMask = layerBit(uiLayer);
    second->clearFlags = Camera::ClearFlags::DepthOnly;
  });
  s.device->clear({0, 1, 0, 1});  // what lies outside both viewports stays
  Image img = s.frame();
  expectColor(pixel(img, 10, 10), kRed);          // first camera: red only
  expectColor(pixel(img, 50, 10), kBlue);         // second camera: blue only
  expectColor(pixel(img, 50, 40), {0, 1, 0, 1});  // outside both
}

TEST(SceneRender, TextLabelDrawsInkInsideItsBox) {
  Scene s;
  TextLabel* label = nullptr;
  s.tw.build([&](World& w) {
    SceneObject* o = w.createObject("Label");
    label = o->addComponent<TextLabel>();
    label->text = "Hi";
    label->fontSize = 12;
    label->characterSize = 1;
    label->color = kGreen;
  });
  Image img = s.frame();
  Bounds b = label->bounds();
  int ink = 0, outside = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Color c = pixel(img, x, y);
      if (c.g < 0.3f) continue;
      float wx = (x + 0.5f - 32) / 10, wy = (y + 0.5f - 24) / 10;
      bool in = wx >= b.min().x - 0.1f && wx <= b.max().x + 0.1f && wy >= b.min().y - 0.1f && wy <= b.max().y + 0.1f;
      (in ? ink : outside)++;
    }
  EXPECT_GT(ink, 10);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(b.size().x, 0.5f);
}

TEST(SceneRender, PlaneTilingRepeatsTheTextureAndBoxShowsItsFront) {
  Scene s;
  // Left half red, right half blue.
  Image pic(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      std::uint8_t* p = pic.at(x, y);
      p[x < 8 ? 0 : 2] = 255;
      p[3] = 255;
    }
  auto tex = textureFromImage(pic, "halves");
  tex->setFilter(TextureFilter::Nearest);
  MeshRenderer* plane = nullptr;
  s.tw.build([&](World& w) {
    SceneObject* o = w.createObject("Background");
    plane = o->addComponent<MeshRenderer>();
    plane->size = {4, 2, 0};
    auto mat = std::make_shared<Material>();
    mat->mainTexture = tex;
    mat->tiling = {2, 1};
    plane->setSharedMaterial(mat);
  });
  Image img = s.frame();
  // Two repeats across x -2..2 (pixels 12..51): red, blue, red, blue.
  expectColor(pixel(img, 14, 24), kRed);
  expectColor(pixel(img, 24, 24), kBlue);
  expectColor(pixel(img, 34, 24), kRed);
  expectColor(pixel(img, 44, 24), kBlue);

  // A box turned a little about y shows its front in full colour and one side shaded.
  plane->shape = MeshShape::Box;
  plane->size = {2, 2, 2};
  plane->material().mainTexture = nullptr;
  plane->material().color = Color::white();
  plane->object().setLocalEulerAngles({0, 20, 0});
  img = s.frame();
  expectColor(pixel(img, 32, 24), Color::white());
  int shaded = 0;
  for (int x = 0; x < 64; ++x) {
    Color c = pixel(img, x, 24);
    if (c.r > 0.6f && c.r < 0.9f) ++shaded;
  }
  EXPECT_GT(shaded, 0);
}

TEST(SceneRender, MaterialCopyOnWriteLeavesSharedMaterialAlone) {
  Scene s;
  auto shared = std::make_shared<Material>();
  shared->color = kRed;
  MeshRenderer *a = nullptr, *b = nullptr;
  s.tw.build([&](World& w) {
    a = w.createObject("A")->addComponent<MeshRenderer>();
    b = w.createObject("B")->addComponent<MeshRenderer>();
  });
  a->setSharedMaterial(shared);
  b->setSharedMaterial(shared);
  a->material().color = kBlue;
  EXPECT_EQ(shared->color, kRed);
  EXPECT_EQ(b->sharedMaterial()->color, kRed);
  EXPECT_EQ(a->material().color, kBlue);
}

TEST(SceneRender, ParticleEffectDrawsWhilePlayingAndNothingWhenCleared) {
  Scene s;
  ParticleEffect* fx = nullptr;
  s.tw.build([&](World& w) {
    fx = w.createObject("Sparks")->addComponent<ParticleEffect>();
    fx->settings().startSpeed = 0;
    fx->settings().startSize = 1;
    fx->settings().rateOverTime = 0;
    fx->settings().bursts = {{0, 5}};
    fx->settings().startColor = kGreen;
  });
  EXPECT_TRUE(fx->isPlaying());  // plays on awake
  Image img = s.frame();
  EXPECT_GT(pixel(img, 32, 24).g, 0.5f);
  fx->clear();
  fx->stop();
  img = s.frame();
  expectColor(pixel(img, 32, 24), Color::black());
}

TEST(SceneRender, PlayOnAwakeYieldsToAStopBeforeCreation) {
  Scene s;
  ParticleEffect* fx = nullptr;
  s.tw.build([&](World& w) {
    fx = w.createObject("Pickup")->addComponent<ParticleEffect>();
    fx->stop();
    fx->setEmissionEnabled(false);
  });
  s.tw.frames(2);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->emitter.particleCount(), 0u);
}

TEST(SceneRender, CanvasImageFillAmountAndSliderValue) {
  Scene s;
  CanvasImage* bar = nullptr;
  CanvasSlider* slider = nullptr;
  s.tw.build([&](World& w) {
    bar = w.createObject("Progress")->addComponent<CanvasImage>();
    bar->size = {4, 1};
    bar->color = kRed;
    bar->fillAmount = 0.25f;  // x -2..-1 -> pixels 12..21
    SceneObject* so = w.createObject("Slider");
    so->setLocalPosition({0, 1.5f, 0});
    slider = so->addComponent<CanvasSlider>();
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->wholeNumbers = true;
  });
  std::vector<float> seen;
  slider->onValueChanged.push_back([&](float v) { seen.push_back(v); });
  Image img = s.frame();
  expectColor(pixel(img, 13, 24), kRed);
  expectColor(pixel(img, 24, 24), Color::black());
  slider->setValue(42.4f);
  slider->setValue(42.2f);  // rounds to the same value: no second notice
  slider->setValue(250);
  EXPECT_EQ(seen, (std::vector<float>{42, 100}));
  // Dragging the pointer to the track's quarter point sets a quarter of the range.
  Vec2 quarter = s.tw.run().toScreen({-1, 1.5f, 0});
  s.tw.run().press(quarter);
  s.tw.frames(1);
  EXPECT_EQ(slider->value(), 25);
}

TEST(Screenshots, WorldScreenshotAndTransparentCameraCapture) {
  Scene s;
  s.square("Opaque", {-1, 0, 0}, 1, kRed);
  s.square("Half", {1, 0, 0}, 1, {0, 0, 1, 0.5f});
  s.tw.frames(1);
  auto dir = testing_support::freshTempDir("shots");
  std::string shot = (dir / "frame.png").string();
  ASSERT_TRUE(saveScreenshot(s.tw.world(), shot));
  Image back = loadImage(shot);
  ASSERT_EQ(back.width, 64);
  expectColor(pixel(back, 22, 24), kRed);

  ScreenshotRecorder* rec = nullptr;
  s.tw.build([&](World& w) { rec = w.createObject("Recorder")->addComponent<ScreenshotRecorder>(); });
  rec->folderName = (dir / "BoardScreenshots").string();
  rec->mainCamera = s.camera;
  ASSERT_TRUE(rec->createFolder());
  Image pic = rec->captureTransparent();
  ASSERT_EQ(pic.width, 64);
  expectColor(pixel(pic, 22, 24), kRed, 2.5f / 255);
  EXPECT_NEAR(pixel(pic, 42, 24).a, 0.5f, 2.5f / 255);
  EXPECT_NEAR(pixel(pic, 42, 24).b, 1.0f, 3.0f / 255);
  EXPECT_EQ(pixel(pic, 2, 2).a, 0.0f);
  ASSERT_TRUE(rec->savePng("layout1"));
  EXPECT_TRUE(std::filesystem::exists(dir / "BoardScreenshots" / "layout1.png"));
  EXPECT_FALSE(rec->savePng("../escape"));
}

namespace {
struct GuiButtonProbe : Behaviour {
  int clicks = 0;
  void onGui() override {
    if (gui().button({10, 10, 30, 20}, "Go")) ++clicks;
  }
};
}  // namespace

TEST(SceneRender, GuiPassDrawsOnTopAndDeliversClicks) {
  Scene s;
  s.square("Under", {0, 0, 0}, 20, kRed);
  GuiButtonProbe* probe = nullptr;
  s.tw.build([&](World& w) { probe = w.createObject("Gui")->addComponent<GuiButtonProbe>(); });
  gui().style().buttonColor = kBlue;
  Image img = s.frame();
  expectColor(pixel(img, 12, 48 - 12), kBlue);  // GUI rects are top-left based
  expectColor(pixel(img, 50, 5), kRed);
  // Press and release inside the button, a frame each.
  s.tw.run().tap({20, 48 - 20});
  s.frame();
  s.frame();
  EXPECT_EQ(probe->clicks, 1);
  // Without drawing, the headless runner runs the pass itself, once a frame.
  s.tw.run().tap({20, 48 - 20});
  for (int i = 0; i < 2; ++i) {
    s.tw.frames(1);
    runGuiPass(s.tw.world(), 64, 48);
  }
  EXPECT_EQ(probe->clicks, 2);
}

namespace {
struct RenderCounter : ScreenshotRecorder {
  int seen = 0;
  void onCameraRendered(Camera& c) override {
    if (mainCamera.get() == &c) ++seen;
  }
};
}  // namespace

TEST(Screenshots, CaptureIsCroppedToTheCameraViewportAndListenersHearEachDraw) {
  Scene s;
  s.camera->viewport = {0.5f, 0.5f, 0.5f, 0.5f};  // top-right quarter: 32 x 24 pixels
  s.square("Fill", {0, 0, 0}, 20, kGreen);
  RenderCounter* rec = nullptr;
  s.tw.build([&](World& w) { rec = w.createObject("Capture")->addComponent<RenderCounter>(); });
  rec->mainCamera = s.camera;
  s.frame();
  s.frame();
  EXPECT_EQ(rec->seen, 2);
  Image pic = rec->captureTransparent();
  ASSERT_EQ(pic.width, 32);
  ASSERT_EQ(pic.height, 24);
  expectColor(pic.colorAt(0, 0), kGreen);
  expectColor(pic.colorAt(31, 23), kGreen);
}

TEST(SceneRender, PerspectiveCameraShrinksWhatIsFarther) {
  Scene s;
  s.camera->orthographic = false;
  s.camera->fieldOfView = 60;
  s.square("Near", {-1.5f, 0, 0}, 2, kRed);  // 10 units from the eye
  s.square("Far", {3, 0, 10}, 2, kGreen);    // 20 units from the eye
  Image img = s.frame();
  auto widthOf = [&](Color c) {
    int n = 0;
    for (int x = 0; x < img.width; ++x) {
      Color p = pixel(img, x, 24);
      n += std::fabs(p.r - c.r) < 0.1f && std::fabs(p.g - c.g) < 0.1f;
    }
    return n;
  };
  int nearW = widthOf(kRed), farW = widthOf(kGreen);
  ASSERT_GT(farW, 0);
  EXPECT_NEAR(static_cast<float>(nearW) / farW, 2.0f, 0.25f);
}

TEST(SceneRender, LabelWrapWidthKeepsLongTextWithinIt) {
  Scene s;
  TextLabel* label = nullptr;
  s.tw.build([&](World& w) {
    label = w.createObject("Message")->addComponent<TextLabel>();
    label->text = "A long message that a dialog shows in its box";
    label->fontSize = 10;
    label->characterSize = 0.5f;  // 0.05 units per raster pixel
  });
  float unwrapped = label->bounds().size().x;
  label->wrapWidth = 3;
  Bounds b = label->bounds();
  EXPECT_GT(unwrapped, 3.0f);
  EXPECT_LE(b.size().x, 3.0f + 1e-3f);
  EXPECT_GT(b.size().y, 2 * 0.05f * 10);  // more than one line
  Image img = s.frame();
  int ink = 0;
  for (int x = 0; x < img.width; ++x)
    for (int y = 0; y < img.height; ++y) ink += pixel(img, x, y).r > 0.5f;
  EXPECT_GT(ink, 20);
}

namespace {

// Forwards to a headless device and counts what reaches the screen.
class CountingDevice : public RenderDevice {
 public:
  explicit CountingDevice(RenderDevice& inner) : inner_(inner) {}
  int width() const override { return inner_.width(); }
  int height() const override { return inner_.height(); }
  void clear(Color c, const Rect* area) override { inner_.clear(c, area); }
  void draw(const DrawList& list, const Rect& viewport) override { ++draws, inner_.draw(list, viewport); }
  Image readPixels() override { return inner_.readPixels(); }
  void present() override { ++presents; }
  std::string describe() const override { return "counting"; }
  bool limitDrawingTo(const Rect* area) override { return inner_.limitDrawingTo(area); }
  int draws = 0, presents = 0;

 private:
  RenderDevice& inner_;
};

}  // namespace

TEST(FramePresenter, PresentsOnlyFramesWhosePictureChanged) {
  Scene s;
  SpriteRenderer* square = s.square("A", {0, 0, 0}, 1, kRed);
  // Far apart, for changes that must not redraw the space between them.
  SpriteRenderer* topLeft = s.square("TopLeft", {-2.8f, 2.0f, 0}, 0.4f, kRed);
  SpriteRenderer* bottomRight = s.square("BottomRight", {2.8f, -2.0f, 0}, 0.4f, kRed);
  std::vector<SpriteRenderer*> row;
  for (int i = 0; i < 8; ++i)
    row.push_back(s.square("Row" + std::to_string(i), {-1.75f + 0.5f * i, -1.5f, 0}, 0.3f, kGreen));
  TextLabel* label = nullptr;
  s.tw.build([&](World& w) {
    label = w.createObject("Clock")->addComponent<TextLabel>();
    label->text = "00:01";
    label->fontSize = 12;
    label->characterSize = 0.5f;
  });
  CountingDevice device(*s.device);
  FramePresenter presenter;
  auto frame = [&] {
    s.tw.frames(1);
    return presenter.present(s.tw.world(), device);
  };
  EXPECT_TRUE(frame());  // the first frame is always drawn
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(frame()) << "nothing moved, frame " << i;
  EXPECT_EQ(device.presents, 1);

  // Each kind of change that shows: colour, place, text, hiding, the camera, the window.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"colour", [&] { square->color = kGreen; }},
      {"place",
       [&] {
         square->object().setLocalPosition({0.5f, 0, 0});
       }},
      {"text", [&] { label->text = "00:02"; }},
      {"hidden", [&] { square->object().setActive(false); }},
      {"camera", [&] { s.camera->backgroundColor = kBlue; }},
      {"exposed", [&] { presenter.invalidate(); }},
  };
  // Whatever part was redrawn, the screen shows what a whole redraw shows.
  auto expectAsIfDrawnWhole = [&](const char* what) {
    auto whole = SdlRenderDevice::headless(64, 48);
    drawWorld(s.tw.world(), *whole);
    EXPECT_EQ(device.readPixels().rgba, whole->readPixels().rgba) << what;
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_TRUE(frame()) << what;
    expectAsIfDrawnWhole(what);
    EXPECT_FALSE(frame()) << what << " once drawn, stands still";
  }
  // Small changes redraw their own boxes, not the screen nor the space between them.
  const std::vector<std::tuple<const char*, std::function<void()>, float>> smallChanges = {
      {"text alone", [&] { label->text = "00:03"; }, 0.5f * 64 * 48},
      {"two far corners",
       [&] {
         topLeft->color = kBlue;
         bottomRight->color = kBlue;
       },
       100},
      {"two of a row hidden",
       [&] {
         row[1]->object().setActive(false);
         row[6]->object().setActive(false);
       },
       80},
  };
  for (const auto& [what, change, mostArea] : smallChanges) {
    change();
    EXPECT_TRUE(frame()) << what;
    ASSERT_FALSE(presenter.lastDrawnAreas().empty()) << what << " was drawn whole";
    float drawn = 0;
    for (const Rect& r : presenter.lastDrawnAreas()) drawn += r.width * r.height;
    EXPECT_LT(drawn, mostArea) << what;
    expectAsIfDrawnWhole(what);
  }
}

// A picture that has stood still rests: built every other quiet frame, so a
// change of its own shows one frame late at most, and an event (a key, the
// pointer) is met on its own frame.
TEST(FramePresenter, AStillPictureRestsButMeetsEveryEventAtOnce) {
  Scene s;
  SpriteRenderer* square = s.square("A", {0, 0, 0}, 1, kRed);
  CountingDevice device(*s.device);
  FramePresenter presenter;
  auto frame = [&](bool quiet) {
    s.tw.frames(1);
    return presenter.present(s.tw.world(), device, quiet);
  };
  ASSERT_TRUE(frame(true));
  for (int i = 0; i < FramePresenter::kStillFramesBeforeResting; ++i) ASSERT_FALSE(frame(true));
  const std::vector<Color> colours = {kGreen, kBlue, kRed, kGreen};
  for (size_t i = 0; i < colours.size(); ++i) {
    // Whichever frame of its rest a change comes in, it shows by the next.
    for (size_t wait = 0; wait < i % 2; ++wait) EXPECT_FALSE(frame(true));
    square->color = colours[i];
    const bool now = frame(true);
    EXPECT_TRUE(now || frame(true)) << "change " << i;
    for (int still = 0; still < FramePresenter::kStillFramesBeforeResting; ++still) frame(true);
  }
  // An event is met on its own frame, rested or not.
  for (int offset = 0; offset < 2; ++offset) {
    for (int wait = 0; wait < offset; ++wait) frame(true);
    square->color = offset ? kBlue : kRed;
    EXPECT_TRUE(frame(false)) << "offset " << offset;
    for (int still = 0; still < FramePresenter::kStillFramesBeforeResting; ++still) frame(true);
  }
  // At rest, half the frames build a picture.
  const long before = presenter.picturesBuilt();
  for (int i = 0; i < 40; ++i) frame(true);
  EXPECT_EQ(presenter.picturesBuilt() - before, 20);
}

namespace {

// What a window shows: its surface's pixels, as RGBA rows top first.
Image windowPixels(SDL_Window* window) {
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  if (!shown) return {};
  Image out(shown->w, shown->h);
  SDL_ConvertPixels(shown->w, shown->h, shown->format->format, shown->pixels, shown->pitch, SDL_PIXELFORMAT_ABGR8888,
                    out.rgba.data(), out.width * 4);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

Image wholeFrame(World& world, int width, int height) {
  auto whole = SdlRenderDevice::headless(width, height);
  drawWorld(world, *whole);
  Image img = whole->readPixels();
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

}  // namespace

// The software window draws into a picture of its own and copies what changed
// to the window: after small changes apart, and after the window was resized,
// the window shows what a whole frame shows.
TEST(SoftwareWindow, ShowsWhatAWholeFrameShowsAfterPartsAndResizes) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_RESIZABLE);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  std::string why;
  auto device = SdlRenderDevice::forWindow(window, SdlRenderDevice::Kind::Software, false, &why);
  ASSERT_TRUE(device) << why;
  EXPECT_EQ(device->kind(), SdlRenderDevice::Kind::Software);

  Scene s;
  s.camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1};  // not the black of a fresh window
  SpriteRenderer* left = s.square("Left", {-2.6f, 1.8f, 0}, 0.5f, kRed);
  SpriteRenderer* right = s.square("Right", {2.6f, -1.8f, 0}, 0.5f, kGreen);
  FramePresenter presenter;
  auto frame = [&] {
    s.tw.world().screen().setSize(device->width(), device->height());
    s.tw.frames(1);
    return presenter.present(s.tw.world(), *device);
  };
  ASSERT_TRUE(frame());
  EXPECT_EQ(windowPixels(window).rgba, wholeFrame(s.tw.world(), 64, 48).rgba) << "first frame";

  left->color = kBlue;
  right->object().setActive(false);
  ASSERT_TRUE(frame());
  EXPECT_FALSE(presenter.lastDrawnAreas().empty()) << "two small changes are drawn in parts";
  EXPECT_EQ(windowPixels(window).rgba, wholeFrame(s.tw.world(), 64, 48).rgba) << "after parts";

  SDL_SetWindowSize(window, 80, 40);
  presenter.invalidate();  // as the window loop does on a size change
  ASSERT_TRUE(frame());
  EXPECT_EQ(device->width(), 80);
  EXPECT_EQ(windowPixels(window).rgba, wholeFrame(s.tw.world(), 80, 40).rgba) << "after a resize";

  device.reset();
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
