// ToggleButton and its sound, music and keypad kinds.
#include "game/ui/toggle_buttons.h"

#include "engine/prefs.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_fx_manager.h"
#include "game/ui/button_handler.h"

void ToggleButton::onCreate() {
  if (!onState) onState = object().find("On");
  if (!offState) offState = object().find("Off");
  GenericButton::onCreate();
}

void ToggleButton::SetIsOn(bool on) {
  isOn = on;
  if (onState) onState->setActive(on);
  if (offState) offState->setActive(!on);
}

void ToggleButton::onPointerUp() {
  // The press ends here as for every other kind; left set, it would turn the
  // next press away and judge that tap on this one's stale data, flipping the
  // flag without showing or applying it.
  isMouseDown = false;
  isOn = !isOn;
  tellContainerUp();
  if (auto* h = handler()) h->HandleButtonClick(*this);
  mIsClicked = IsValidClick();
  if (mIsClicked) {
    SetIsOn(isOn);
  } else {
    // A press let go elsewhere changes nothing: the flag returns to the state
    // still shown and applied, or the next tap would seem to do nothing.
    isOn = !isOn;
  }
  playClickSound();
  HideDownState();
}

void ToggleButton::HandleKeyDownFromNonTouch() {
  isOn = !isOn;
  tellContainerUp();
  if (auto* h = handler()) h->HandleButtonClick(*this);
  SetIsOn(isOn);
  playClickSound();
}

void SoundToggleButton::onFirstFrame() {
  ToggleButton::onFirstFrame();
  if (auto* fx = SoundFxManager::GetInstance()) SetIsOn(fx->IsOn());
}

void SoundToggleButton::SetIsOn(bool on) {
  ToggleButton::SetIsOn(on);
  if (auto* fx = SoundFxManager::GetInstance()) fx->TurnOn(on);
}

void MusicToggleButton::onFirstFrame() {
  ToggleButton::onFirstFrame();
  SetIsOn(MusicManager::IsOn());
}

void MusicToggleButton::SetIsOn(bool on) {
  ToggleButton::SetIsOn(on);
  MusicManager::TurnOn(on, true);
}

void KeypadToggleButton::onCreate() {
  ToggleButton::onCreate();
  // The keypad may be switched off in the scene, so look among inactive objects too.
  if (!keypadButtons && !keypadObjectName.empty()) {
    auto found = world().findAllNamed(keypadObjectName, true);
    if (!found.empty()) keypadButtons = found.front();
  }
}

// The keypad always starts shown, whatever was stored.
void KeypadToggleButton::onFirstFrame() {
  ToggleButton::onFirstFrame();
  SetIsOn(engine::prefs().getInt(KEYPAD_VISIBLE_KEY, 0) == 1);
  SetIsOn(true);
}

void KeypadToggleButton::SetIsOn(bool on) {
  ToggleButton::SetIsOn(on);
  engine::prefs().setInt(KEYPAD_VISIBLE_KEY, on ? 1 : 0);
  if (keypadButtons) keypadButtons->setActive(on);
}
