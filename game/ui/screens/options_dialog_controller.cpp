// The in-game options dialog and its opening button.
#include "game/ui/screens/options_dialog_controller.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_fx_manager.h"
#include "game/board/board_screen_controller.h"
#include "game/ui/button_controller.h"
#include "game/ui/game_event_manager.h"
#include "game/ui/modal_stack.h"
#include "game/ui/screens/loading_screen_controller.h"
#include "game/ui/screens/options_board_controller.h"
#include "game/ui/screens/ui_events.h"
#include "game/ui/toggle_buttons.h"

namespace {
ToggleButton* toggleIn(engine::SceneObject& dialog, const char* name) {
  engine::SceneObject* o = dialog.findDeep(name);
  return o ? o->getComponent<ToggleButton>() : nullptr;
}
}  // namespace

void OptionsDialogController::onCreate() {
  mSoundToggle = toggleIn(object(), "SoundToggle");
  mMusicToggle = toggleIn(object(), "MusicToggle");
  GenericDialogController::onCreate();
}

void OptionsDialogController::onFirstFrame() {
  TurnOnMusic(MusicManager::IsOn());
  SoundFxManager* fx = SoundFxManager::GetInstance();
  TurnOnSound(fx ? fx->IsOn() : true);
  ActivateButtonController();
  GenericDialogController::onFirstFrame();  // starts hidden
}

void OptionsDialogController::TurnOnSound(bool shouldTurnOn) {
  if (!mSoundToggle) mSoundToggle = toggleIn(object(), "SoundToggle");
  if (ToggleButton* toggle = mSoundToggle.get()) toggle->SetIsOn(shouldTurnOn);
  if (SoundFxManager* fx = SoundFxManager::GetInstance()) fx->TurnOn(shouldTurnOn);
}

void OptionsDialogController::TurnOnMusic(bool shouldTurnOn) {
  if (!mMusicToggle) mMusicToggle = toggleIn(object(), "MusicToggle");
  if (ToggleButton* toggle = mMusicToggle.get()) toggle->SetIsOn(shouldTurnOn);
  MusicManager::TurnOn(shouldTurnOn, true);
}

void OptionsDialogController::Show(bool shouldShow) { Show(shouldShow, true); }

// Another panel in front (the tutorial, a board's popup, the help board)
// keeps the back key's second owner from opening the options behind it; the
// key is that panel's to answer.
bool OptionsDialogController::anotherPanelIsUp() const {
  engine::SceneObject* top = ModalStack::Top();
  if (top && top != &object()) return true;
  return BoardScreenController::isHelpDialogVisible;
}

void OptionsDialogController::Show(bool shouldShow, bool shouldAdjustPosition) {
  if (shouldShow && anotherPanelIsUp()) {
    engine::log::debug("OptionsDialog: another panel is up; not opened");
    return;
  }
  const long frame = engine::time().frameCount();
  if (frame == lastChangeFrame_ && shouldShow != lastChangeShowed_ && started()) {
    engine::log::debug("OptionsDialog: second toggle in one frame ignored");
    return;
  }
  lastChangeFrame_ = frame;
  lastChangeShowed_ = shouldShow;
  GenericButton* focus = activeButton.get();
  if (shouldShow && focus) focus->Unhighlight();
  if (ButtonController* navigator = object().getComponent<ButtonController>()) {
    navigator->UnhighlightAll();
    if (shouldShow) navigator->SetActiveButton(focus);
  }
  GenericDialogController::Show(shouldShow, shouldAdjustPosition);
  SetDialogVisibleFlags(shouldShow);
}

void OptionsDialogController::HandleButtonPreClick(GenericButton&) { GameEventManager::TriggerGameUnpause(); }

void OptionsDialogController::OnBackKey() {
  GameEventManager::TriggerGameUnpause();
  Show(false);
}

void OptionsDialogController::HandleButtonClick(GenericButton& button) {
  const std::string& name = button.name();
  auto clickSound = [] {
    if (SoundFxManager* fx = SoundFxManager::GetInstance()) fx->Play(fx->buttonClickSound);
  };
  if (name == "CloseButton") {
    clickSound();
    Show(false);
  } else if (name == "QuitButton") {
    clickSound();
    Show(false);
    LoadingScreenController::LoadThroughLoadingScene(world(), "TitleScene");
  } else if (name == "TurnOffSoundButton" || name == "TurnOnSoundButton") {
    clickSound();
    TurnOnSound(name == "TurnOnSoundButton");
    Show(false);
  } else if (name == "TurnOffMusicButton" || name == "TurnOnMusicButton") {
    clickSound();
    TurnOnMusic(name == "TurnOnMusicButton");
    Show(false);
  } else if (name == "RestartButton") {
    clickSound();
    Show(false);
    // The board starts again from scratch, straight away, with the same deal.
    if (auto* board = world().findFirst<BoardScreenController>()) board->keepDealForNextStart();
    world().loadScene(world().currentSceneName());
  } else {
    engine::log::debug("OptionsDialog: no action for " + name);
  }
}

bool OptionsDialogController::HandleTabbingLeft(GenericButton& button) {
  OptionsBoardController* board = object().getComponentInChildren<OptionsBoardController>(true);
  return board && board->HandleTabbingLeft(button);
}

bool OptionsDialogController::HandleTabbingRight(GenericButton& button) {
  OptionsBoardController* board = object().getComponentInChildren<OptionsBoardController>(true);
  return board && board->HandleTabbingRight(button);
}

void OptionsButton::onCreate() {
  RubberButton::onCreate();
  if (!optionsDialog) {
    auto all = world().findAllNamed("OptionsDialog", true);
    if (!all.empty()) optionsDialog = all.front();
  }
}
