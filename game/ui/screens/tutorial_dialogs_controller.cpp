// The tutorial dialog's pages, taps and buttons.
#include "game/ui/screens/tutorial_dialogs_controller.h"

#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/ui/button_controller.h"
#include "game/ui/game_event_manager.h"
#include "game/ui/modal_stack.h"
#include "game/ui/screens/options_dialog_controller.h"
#include "game/util/util.h"

namespace {
// Shown with every page.
bool isSharedPart(const std::string& name) {
  return name == "DialogBackground" || name == "CloseButton" || name == "CloseIcon" || name == "OptionsButton";
}
}  // namespace

const engine::OperationTable& TutorialDialogsController::operations() const {
  static const engine::OperationTable table =
      engine::OperationTable::extending(MessageDialogController::operations())
          .op("Hide", static_cast<void (TutorialDialogsController::*)()>(&TutorialDialogsController::Hide));
  return table;
}

void TutorialDialogsController::onCreate() {
  GenericDialogController::onCreate();
  auto all = world().findAllNamed("OptionsDialog", true);
  if (!all.empty()) optionsDialog = all.front();
}

void TutorialDialogsController::onFirstFrame() {
  const bool tv = Util::isTV();
  pages.clear();
  for (engine::SceneObject* child : object().children()) {
    // A page may carry either variant or none; the one that does not fit the device is switched
    // off.
    if (engine::SceneObject* o = child->find("TV")) o->setActive(tv);
    if (engine::SceneObject* o = child->find("NonTV")) o->setActive(!tv);
    pages.push_back(child);
  }
  // Runs after the pages are collected, since Show can only switch off pages that are in the list.
  Show(false, false, "");
  transformOriginalPosition = object().position();
  if (object().getComponent<ButtonController>()) ActivateButtonController();
}

void TutorialDialogsController::Show(bool shouldShow, bool, const std::string& pageName) {
  isVisible = shouldShow;
  // Only showing sends a pause. Closing through Show sends no unpause; Hide adds that itself.
  if (shouldShow) GameEventManager::TriggerGamePause();
  for (auto& page : pages) {
    engine::SceneObject* o = page.get();
    if (!o) continue;
    // An empty or unknown page name matches no page, so only the shared parts appear.
    o->setActive(shouldShow && (o->name() == pageName || isSharedPart(o->name())));
  }
  // Real time: the tutorial holds the game clock while it shows.
  timeWhenShown = engine::time().unscaledTime();
  SetDialogVisibleFlags(shouldShow);
  ActivateButtonController();
  object().setActive(shouldShow);
}

void TutorialDialogsController::Hide() {
  Show(false, false, "");
  GameEventManager::TriggerGameUnpause();
}

bool TutorialDialogsController::shownLongEnough() const {
  // The comparison is strict: at exactly 1.0 seconds the dialog does not count as shown long
  // enough.
  return engine::time().unscaledTime() - timeWhenShown > TAP_GRACE_SECONDS;
}

void TutorialDialogsController::onPointerUp() {
  ++mouseClickCount;
  // A first tap at 0.4 seconds is only counted; a second at 0.6 brings the count to 2 and closes
  // the dialog.
  if (shownLongEnough() || mouseClickCount >= TAPS_TO_CLOSE) Hide();
}

void TutorialDialogsController::onTriggerEnter(engine::Collider&) {
  if (shownLongEnough()) Hide();
}

void TutorialDialogsController::lateUpdate() {
  // A dialog lying over the tutorial gets the key first.
  if (engine::input().getKeyDown(engine::Key::Escape) && IsVisible() && !ModalStack::IsBlocked(object())) Hide();
}

void TutorialDialogsController::HandleButtonPreClick(GenericButton&) { GameEventManager::TriggerGameUnpause(); }

void TutorialDialogsController::HandleButtonClick(GenericButton& button) {
  const std::string& name = button.name();
  if (name == "CloseButton" || name == "CloseIcon") {
    Hide();
  } else if (name == "OptionsButton") {
    // Closes through Show rather than Hide because HandleButtonPreClick sends the unpause for
    // button presses.
    Show(false, false, "");
    engine::SceneObject* o = optionsDialog.get();
    if (!o) return;
    // The options controller is tried first; an object without one is opened as a plain dialog.
    if (auto* options = o->getComponent<OptionsDialogController>()) options->Show(true);
    else if (auto* dialog = o->getComponent<GenericDialogController>()) dialog->Show(true, true);
  }
}
