// GameUI places the game scene's menu bar inside the screen's safe area,
// parks the tile counter off screen and slides the bar away after a win.
// GGUIButton is a small immediate-mode button; the game screen uses one as
// the full-screen unpause button. Owned by progression.
#pragma once

#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/render/texture.h"
#include "game/ui/game_event_manager.h"

namespace engine {
class Camera;
}

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class GameUI : public engine::Behaviour {
 public:
  engine::Vec3 centerTopPosition;
  // The GUI camera's object ("GUICamera" when not set in the scene).
  engine::Weak<engine::SceneObject> cameraObject;
  engine::Vec3 barVisiblePosition;
  engine::Vec3 barHiddenPosition;
  int lastScreenWidth = 0;
  int lastScreenHeight = 0;

  static constexpr float SHOW_BAR_SECONDS = 0.1f;
  static constexpr float HIDE_BAR_SECONDS = 1.0f;

  void onCreate() override;
  void onFirstFrame() override;
  void lateUpdate() override;

  void AdjustPosition();
  void ShowBar();
  void HideBar();
  void HideAfterWin();
  void onDoneShowing() {}
  void onDoneHiding() {}

  const engine::OperationTable& operations() const override;

 private:
  engine::Camera* GuiCamera();
  void FitGuiCamera();
};

class GGUIButton : public engine::Behaviour {
 public:
  // Screen rectangle in pixels: x, y of the top-left corner, width, height.
  engine::Rect position{0, 0, 100, 40};
  engine::TextureRef texture;
  std::string buttonText = "ButtonText";
  // Everyone told when the button is pressed. Subscribe with +=, leave with -=.
  EventList<GameEvent> OnMouseDownDelegate;

  void onGui() override;
};
