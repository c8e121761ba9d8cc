// The game scene's menu bar placement and the immediate-mode button.
#include "game/progression/game_ui.h"

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/render/draw_world.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/util/util.h"

namespace {
constexpr float kDesignWidth = 14, kDesignHeight = 10;

engine::BoxCollider* boxOf(engine::SceneObject* o) { return o ? o->getComponent<engine::BoxCollider>() : nullptr; }

void disableCollider(engine::SceneObject* o) {
  if (!o) return;
  for (auto* c : o->getComponents<engine::Collider>()) c->setEnabled(false);
}

// The bar slides on real time, so it also moves while the game is paused.
void slideBar(engine::World& world, engine::Vec3 to, float seconds, engine::TweenCallback done) {
  // Without a bar nothing happens, and `done` is dropped unrun.
  auto* bar = world.find("Bar");
  if (!bar) return;
  // Old tweens stop first; otherwise a show started during a hide would leave two tweens setting
  // the bar's position at once.
  engine::tween::stopAll(*bar);
  engine::tween::moveTo(*bar, to, {.duration = seconds, .ignoreTimeScale = true, .onComplete = std::move(done)});
}
}  // namespace

const engine::OperationTable& GameUI::operations() const {
  // Built once, on the first call, on top of the Behaviour table. ShowBar and HideBar pass two of
  // these names to TweenCallback::named, so a rename has to touch both places.
  static const engine::OperationTable table = engine::OperationTable::extending(Behaviour::operations())
                                                  .op("AdjustPosition", &GameUI::AdjustPosition)
                                                  .op("ShowBar", &GameUI::ShowBar)
                                                  .op("HideBar", &GameUI::HideBar)
                                                  .op("HideAfterWin", &GameUI::HideAfterWin)
                                                  .op("onDoneShowing", &GameUI::onDoneShowing)
                                                  .op("onDoneHiding", &GameUI::onDoneHiding);
  return table;
}

engine::Camera* GameUI::GuiCamera() {
  // Searched for only while the handle is empty, so a camera object set by the scene wins over the
  // name lookup.
  if (!cameraObject) cameraObject = world().find("GUICamera");
  return cameraObject ? cameraObject->getComponent<engine::Camera>() : nullptr;
}

void GameUI::FitGuiCamera() {
  if (auto* camera = GuiCamera()) Util::FitAspectRatio(kDesignWidth, kDesignHeight, camera);
}

void GameUI::onCreate() { FitGuiCamera(); }

void GameUI::onFirstFrame() { AdjustPosition(); }

void GameUI::lateUpdate() {
  const auto& s = engine::screen();
  // The layout is redone only when the size differs from the one AdjustPosition last recorded, not
  // every frame.
  if (s.width() != lastScreenWidth || s.height() != lastScreenHeight) AdjustPosition();
}

void GameUI::AdjustPosition() {
  // The fit comes first because the screenToWorldPoint calls below go through this camera and
  // would otherwise use the old view.
  FitGuiCamera();
  engine::Camera* camera = GuiCamera();
  const auto& s = engine::screen();
  // Recorded before the camera check, so without a camera lateUpdate tries once per screen size
  // instead of on every frame.
  lastScreenWidth = s.width();
  lastScreenHeight = s.height();
  if (!camera) return;

  const engine::Rect safe = s.safeArea();
  auto worldAt = [&](float x, float y) { return camera->screenToWorldPoint({x, y, 0}); };
  const float safeLeftX = worldAt(safe.x, safe.y).x;
  const float safeBottomY = worldAt(safe.x, safe.y).y;

  engine::SceneObject* optionsButton = world().find("OptionsButton");
  // World height of the options button, the unit for the offsets below; 0 when the button or its
  // box is missing.
  const float h = boxOf(optionsButton) ? boxOf(optionsButton)->size.y * optionsButton->lossyScale().y : 0;

  centerTopPosition = worldAt(safe.x + safe.width / 2, safe.y + safe.height);
  // Replaces the height just taken from the top of the safe area: with the safe bottom at -5 and h
  // = 2, y becomes -5 + 1.6 = -3.4.
  centerTopPosition.y = safeBottomY + 0.8f * h;

  // The tile counter rides on the bar in this layout, so it stays where the
  // scene put it; only its collider goes, as taps must pass through it.
  if (auto* tileStat = world().find("TileStat")) disableCollider(tileStat);

  if (auto* helpPopup = world().find("HelpPopup")) {
    const float width = boxOf(helpPopup) ? boxOf(helpPopup)->size.x : 0;
    engine::Vec3 p = helpPopup->position();
    // Half the scaled width in from the left edge: a box 4 wide at scale 0.5 puts the popup 1 unit
    // to the right of it.
    helpPopup->setPosition({safeLeftX + 0.5f * width * helpPopup->localScale().x, p.y, p.z});
    disableCollider(helpPopup);
  }

  if (auto* bar = world().find("Bar")) {
    float w = 0, b = 0;
    if (auto* box = boxOf(bar)) {
      const engine::Vec3 scale = bar->lossyScale();
      w = box->size.x * scale.x;
      b = box->size.y * scale.y;
    }
    barVisiblePosition = {safeLeftX + w / 2, safeBottomY + b / 2, bar->position().z};
    // An offset from the visible spot, so barVisiblePosition and centerTopPosition must both be up
    // to date here. The 100 units to the left are about seven design widths.
    barHiddenPosition = barVisiblePosition + engine::Vec3{-100, centerTopPosition.y + 2 * h, 0};
  }
  ShowBar();
}

void GameUI::ShowBar() {
  slideBar(world(), barVisiblePosition, SHOW_BAR_SECONDS, engine::TweenCallback::named("onDoneShowing", *this));
}

void GameUI::HideBar() {
  slideBar(world(), barHiddenPosition, HIDE_BAR_SECONDS, engine::TweenCallback::named("onDoneHiding", *this));
}

void GameUI::HideAfterWin() {
  HideBar();
  for (const char* name : {"Timer", "MenuBarBgr", "TileStat"})
    if (auto* o = world().find(name)) o->setActive(false);
}

void GGUIButton::onGui() {
  engine::Gui& g = engine::gui();
  // A texture takes the place of the caption; buttonText is used only without one.
  const bool pressed = texture ? g.button(position, "", texture.get()) : g.button(position, buttonText);
  if (pressed) OnMouseDownDelegate.raise();
}
