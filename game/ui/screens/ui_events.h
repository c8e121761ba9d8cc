// UIEvents: the scene behaviour that runs the exit, reset-progress and
// acknowledgement confirmations, and the class-wide count of open
// confirmation panels that every button press consults (presses are ignored
// while it is above 0). Also the handlers scene widgets may be wired to
// (volume sliders, the canvas help and options panels, click counters) and
// the template's scene loaders by the names in Scenes.
//
// The confirmation panels are ConfirmationPanel objects; their buttons are
// ConfirmationPanelButton, not GenericButton, because a GenericButton refuses
// presses while a confirmation is open. Owned by the scene flow.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/world.h"
#include "game/ui/modal_state.h"

namespace engine {
class AnimationController;
}

// A panel shown and hidden through its animation controller: Show switches
// the panel on, sets the bool "IsOpen" and fires the trigger "Open"; Hide
// clears "IsOpen" and fires "Close". The scene data's reactions animate it
// and switch it off when closed. Without a controller Hide switches it off
// at once. Left and Right move the focus between its buttons, Return
// presses the focused one.
class ConfirmationPanel : public engine::Behaviour {
 public:
  // Set in the scene: the panel's buttons, left to right, and the one
  // focused when it opens (the safe answer).
  std::vector<engine::Weak<engine::SceneObject>> buttons;
  int defaultButtonIndex = 0;

  void Show();
  void Hide();
  bool IsShown() const { return mIsShown; }
  int FocusedButtonIndex() const { return mFocusedIndex; }

  void update() override;
  const engine::OperationTable& operations() const override;

 private:
  void focusButton(int index);
  bool mIsShown = false;
  int mFocusedIndex = 0;
  // The frame the panel opened: the key that opened it does not also press a button.
  long long mShownFrame = -1;
};

class UIEvents;

// A button of a confirmation panel: a release over it (after a press on it)
// hands its scene object to the UIEvents operation named in the scene.
// Shows its "DownState" child while held and its "Highlighter" child while
// focused by keys.
class ConfirmationPanelButton : public engine::Behaviour {
 public:
  std::string eventName;  // set in the scene, e.g. "ExitConfirmDialogEvent"
  engine::Weak<UIEvents> events;  // the scene's UIEvents when not set

  void Click();
  void SetFocused(bool focused);

  void onCreate() override;
  void onPointerDown() override;
  void onPointerUp() override;
  void onPointerExit() override;

 private:
  void showDownState(bool down);
  bool mIsPressed = false;
};

class UIEvents : public engine::Behaviour {
 public:
  // Confirmation panels open now; button presses are ignored while above 0.
  // The count itself is the framework's (ModalState), so widgets can read it.
  static inline int& visibleDialogCount = ModalState::visibleDialogCount;

  // ---- found on creation ----
  engine::Weak<engine::SceneObject> exitConfirmDialog, acknowledgementDialog, resetGameConfirmDialog, helpDialog,
      optionsDialog;

  // ---- counters ----
  int quitButtonClickCount = 0;
  int levelButtonClickCount = 0;
  int vardenkoButtonClickCount = 0;
  // The template's last chosen level (OnLevelClick).
  int templateLevel = 0;

  static constexpr float DIALOG_COUNT_DECREASE_DELAY = 0.5f;

  void onCreate() override;
  void onFirstFrame() override;
  void onDestroy() override;

  // ---- confirmations ----
  void ShowExitConfirmDialog();
  void ShowResetGameConfirmDialog();
  void ShowAcknowlegmentDialog();
  void ExitConfirmDialogEvent(const engine::Value& value);
  void ResetGameConfirmDialogEvent(const engine::Value& value);
  void AcknowledgementDialogEvent(const engine::Value& value);
  void DecreaseVisibleDialogCount();
  void DelayDecreasingVisibleDialogCount();

  // ---- widget handlers ----
  void ChangeMusicLevel(const engine::Value& slider);
  void ChangeEffectsLevel(const engine::Value& slider);
  void ShowHelpDialog();
  void ShowOptionsDialog();
  void PlayClickSound();
  void ResetTheGame();
  void OnPlayButtonClicked();
  void OnVardenkoButtonClicked();

  // ---- the template's scene loaders ----
  void LoadMainScene();
  void LoadHowToPlayScene();
  void LoadWorldsScene();
  void LoadLevelsScene();
  void LoadSettingsScene();
  void LoadGameScene();
  void OnLevelClick(const engine::Value& level);
  // Starts the asynchronous load of the scene chosen by the last loader.
  void LoadPendingSceneAsync();

  const engine::OperationTable& operations() const override;

 private:
  // Opens a panel and counts it, unless it is open already (a second back
  // key press must not leave the count one too high once it closes).
  bool openPanel(engine::SceneObject* panel);
  // Closes a panel that is open and schedules its count decrease.
  void closePanel(engine::SceneObject* panel);
  void playButtonClickSound();
  void loadAfterClickSound(const std::string& sceneName, float clickLengths);
  static ConfirmationPanel* panelOf(engine::SceneObject* panel);
  // Decreases scheduled and not yet run; applied at once if the scene goes
  // first, so presses are not blocked for the rest of the run.
  int mPendingDecreases = 0;
  // Panels this behaviour opened and counted that are still open.
  int mOpenPanels = 0;
  std::string mPendingSceneName;
  std::shared_ptr<engine::AsyncSceneLoad> mAsyncLoad;
};
