// FirstScreenController: consent first, then the title.
#include "game/ui/screens/first_screen_controller.h"

#include "engine/log.h"

// Holds the start-up scene until consent is settled, then counts down frames and loads the title
// in the background. onFirstFrame decides whether to wait, OnGDPRChanged ends the wait, and update
// does the counting and shows the progress.
void FirstScreenController::onFirstFrame() {
  FitCameraToDesignAspect();
  engine::time().setTargetFrameRate(START_UP_FRAME_RATE);
  if (progressBar) {
    progressBar->minValue = 0;
    progressBar->maxValue = 100;
  }
  // An empty function counts as no choice made, since calling it would throw.
  if (!playerHasMadeConsentChoice || !playerHasMadeConsentChoice()) {
    awaitingGDPRChoice = true;
    if (createConsentDialog) createConsentDialog(world());
  }
}

void FirstScreenController::OnGDPRChanged(const engine::Value& choice) {
  engine::log::debug("consent choice made: " + choice.asString());
  awaitingGDPRChoice = false;
}

void FirstScreenController::update() {
  trackScreenSize();
  if (async) {
    // The offset gives the bar a visible start: progress 0 shows 10, and 0.5 shows 60.
    if (progressBar) progressBar->setValue(async->progress * 100 + 10);
    if (progressImage) progressImage->fillAmount = async->progress + 0.1f;
  }
  // Frames spent waiting for consent are not counted. Once the counter reaches 0 this returns
  // early, so the load starts only once.
  if (awaitingGDPRChoice || counter <= 0) return;
  --counter;
  if (counter == 0) async = world().loadSceneAsync(TITLE_SCENE);
}

const engine::OperationTable& FirstScreenController::operations() const {
  static const engine::OperationTable table = engine::OperationTable::extending(ScreenController::operations())
                                                  .op("OnGDPRChanged", &FirstScreenController::OnGDPRChanged);
  return table;
}
