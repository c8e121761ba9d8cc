// ButtonController: focus movement, repeat guard, dialog block and confirm.
#include "game/ui/button_controller.h"

#include <cmath>
#include <sstream>

#include "engine/log.h"
#include "engine/render/text_label.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/audio/sound_fx_manager.h"
#include "game/ui/generic_button.h"
#include "game/ui/modal_stack.h"
#include "game/util/util.h"

using engine::Key;

namespace {
bool usable(GenericButton* b) { return b && b->object().activeInHierarchy() && b->IsEnabled(); }
int sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
}  // namespace

void ButtonController::onCreate() { isControllerAvailable = true; }

void ButtonController::addButtonsOf(engine::SceneObject& container) {
  for (auto* child : container.children())
    if (auto* b = child->getComponent<GenericButton>()) listOfButtons.emplace_back(b);
}

void ButtonController::onFirstFrame() {
  addButtonsOf(object());
  if (!activeButton && !listOfButtons.empty()) SetActiveButton(listOfButtons.front().get());
}

void ButtonController::AddButtons(engine::SceneObject& container) {
  size_t first = listOfButtons.size();
  addButtonsOf(container);
  // Focus without showing it: the player has not asked for keys yet.
  if (!activeButton && listOfButtons.size() > first) activeButton = listOfButtons[first];
}

void ButtonController::SetActiveButton(GenericButton* newActiveButton) {
  if (isTouchDetected || Util::IsTouchDetected()) return;
  UnhighlightAll();
  if (!isControllerAvailable) return;
  activeButton = newActiveButton;
  if (newActiveButton) newActiveButton->Highlight();
  focusShown_ = newActiveButton != nullptr;
}

void ButtonController::UnhighlightAll() {
  focusShown_ = false;
  for (auto& b : listOfButtons)
    if (usable(b.get())) b->Unhighlight();
}

GenericButton* ButtonController::FindActive(const std::vector<engine::Weak<GenericButton>>& list,
                                            bool shouldSetAsActive) {
  for (auto& entry : list) {
    GenericButton* b = entry.get();
    if (!usable(b)) continue;
    if (shouldSetAsActive) {
      activeButton = b;
      b->Highlight();
      focusShown_ = true;
    }
    return b;
  }
  return nullptr;
}

void ButtonController::HandleButtonClick(GenericButton& button) {
  engine::log::debug("ButtonController click: " + button.name());
}

bool ButtonController::blockedByDialog() const { return ModalStack::IsBlocked(object()); }

// One step of the focus. Up and Left go backward, Down and Right forward; the
// vertical direction falls back to the horizontal one and the other way round.
void ButtonController::stepFocus(bool verticalStep, bool backward) {
  lastJoystickMoveTime = engine::time().timeSinceLevelLoad();
  if (GenericButton* b = activeButton.get()) {
    b->Unhighlight();
    auto& up = backward ? b->tabbingUp : b->tabbingDown;
    auto& side = backward ? b->tabbingLeft : b->tabbingRight;
    if (verticalStep) {
      bool taken = backward ? b->HandleTabbingUp() : b->HandleTabbingDown();
      if (!taken && !FindActive(up, true)) FindActive(side, true);
    } else {
      bool taken = backward ? b->HandleTabbingLeft() : b->HandleTabbingRight();
      if (!taken && !FindActive(side, true)) FindActive(up, true);
    }
    if (auto* fx = SoundFxManager::GetInstance()) fx->Play(fx->joystickNavSound);
  }
}

void ButtonController::update() {
  if (Util::IsTouchDetected()) {
    isTouchDetected = true;
    focusShown_ = false;
    // The back key needs no focus to show: after a click or a tap it still
    // presses the panel's way back, as it does for a keys player.
    auto& in = engine::input();
    if (isControllerAvailable && !blockedByDialog() &&
        (in.getKeyDown(Key::Escape) || in.getKeyDown(Key::JoystickButton1)))
      if (GenericButton* back = backButton.get(); usable(back)) back->HandleKeyDownFromNonTouch();
    return;
  }
  if (isTouchDetected) UnhighlightAll();
  isTouchDetected = false;
  if (!isControllerAvailable) return;
  if (blockedByDialog()) {
    wasBlocked_ = true;
    return;
  }
  auto& in = engine::input();
  if (wasBlocked_) {
    // The panel over this one closed: the focus comes back where it was, and
    // the key that closed that panel does not also act here.
    wasBlocked_ = false;
    if (GenericButton* b = activeButton.get(); usable(b)) SetActiveButton(b);
    return;
  }
  if (in.getKeyDown(Key::Escape) || in.getKeyDown(Key::JoystickButton1)) {
    if (GenericButton* back = backButton.get(); usable(back)) {
      SetActiveButton(back);
      back->HandleKeyDownFromNonTouch();
      return;
    }
  }

  float h = in.getAxis("Horizontal");
  float v = in.getAxis("Vertical");
  float now = engine::time().timeSinceLevelLoad();
  float dt = now - lastJoystickMoveTime;
  if (hTextMesh) {
    std::ostringstream text;
    text << "H=" << h << " V=" << v << " DT=" << dt;
    hTextMesh->text = text.str();
  }

  if (dt < REPEAT_GUARD_SECONDS && sign(h) != 0 && sign(h) == sign(previousXAxisValue)) return;
  if (dt < REPEAT_GUARD_SECONDS && sign(v) != 0 && sign(v) == sign(previousYAxisValue)) return;

  if (std::fabs(h) > std::fabs(v)) v = 0;
  if (std::fabs(h) < std::fabs(v)) h = 0;
  previousXAxisValue = h;
  previousYAxisValue = v;

  bool upKey = in.getKeyDown(Key::Up), downKey = in.getKeyDown(Key::Down);
  bool leftKey = in.getKeyDown(Key::Left), rightKey = in.getKeyDown(Key::Right);
  const bool confirmKey =
      in.getKeyDown(Key::Return) || in.getKeyDown(Key::KeypadEnter) || in.getKeyDown(Key::JoystickButton0);
  if (confirmKey && !focusShown_) {
    if (GenericButton* b = activeButton.get(); usable(b)) {
      SetActiveButton(b);
      lastJoystickMoveTime = engine::time().timeSinceLevelLoad();
      return;
    }
  }
  if (leftKey || upKey || v > AXIS_STEP_THRESHOLD || h < -AXIS_STEP_THRESHOLD) {
    stepFocus(upKey || v > 0, true);
  } else if (rightKey || downKey || v < -AXIS_STEP_THRESHOLD || h > AXIS_STEP_THRESHOLD) {
    stepFocus(downKey || v < 0, false);
  }

  bool confirm = in.getKeyDown(Key::Return) || in.getKeyDown(Key::KeypadEnter) || in.getKeyDown(Key::JoystickButton0);
  if (confirm && !Util::IsTouchDetected()) {
    if (GenericButton* b = activeButton.get()) {
      if (blockedByDialog()) return;
      b->HandleKeyDownFromNonTouch();
    }
    lastJoystickMoveTime = engine::time().timeSinceLevelLoad();
  }
}
