// Two small scenes that open the end-of-level dialog the way the board does
// at a win, to look at it: "EndLevelDialogScene" (a new best time) and
// "EndLevelDialogFirstWinScene" (a first win: no best to beat).
#include "engine/behaviour.h"
#include "engine/render/text_label.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/audio/sound_setup.h"
#include "game/progression/end_level_dialog_controller.h"
#include "game/ui/ui_builders.h"
#include "game/util/util.h"
#include "scenes/parts/end_level_dialog_builder.h"

namespace {

// Plays the board's part: fills the time texts, opens the dialog and shows
// its buttons 0.75 s later.
class EndLevelDialogOpener : public engine::Behaviour {
 public:
  engine::Weak<EndLevelDialogController> dialog;
  int winSeconds = 0;
  int previousBestSeconds = 0;

  void onFirstFrame() override { callLater("Open", 0.1f); }
  void Open() {
    auto* d = dialog.get();
    if (!d) return;
    if (auto* t = d->timeTMP.get()) t->text = Util::GetTimeTextFromSeconds(winSeconds);
    if (previousBestSeconds > 0)
      if (auto* b = d->previousBestTimeTMP.get())
        b->text = "Your previous best time was " + Util::GetTimeTextFromSeconds(previousBestSeconds);
    d->previousBestTime = previousBestSeconds;
    d->time_ = winSeconds;
    d->Show(true, false);
    d->callLater("ShowButtons", 0.75f);
  }
  const engine::OperationTable& operations() const override {
    static const engine::OperationTable table =
        engine::OperationTable::extending(Behaviour::operations()).op("Open", &EndLevelDialogOpener::Open);
    return table;
  }
};

void buildPreview(engine::World& w, int winSeconds, int previousBestSeconds) {
  // Fitted as the game's interface camera is, so a narrow window shows the
  // dialog as the game would.
  Util::FitAspectRatio(14, 10, ui_builders::makeMainCamera(w));
  sounds::createSoundManagers(w);
  auto* dialog = buildEndLevelDialog(w);
  auto* opener = w.createObject("Opener")->addComponent<EndLevelDialogOpener>();
  opener->dialog = dialog;
  opener->winSeconds = winSeconds;
  opener->previousBestSeconds = previousBestSeconds;
}

engine::SceneRegistration newBest("EndLevelDialogScene", [](engine::World& w) { buildPreview(w, 203, 251); });
engine::SceneRegistration firstWin("EndLevelDialogFirstWinScene", [](engine::World& w) { buildPreview(w, 312, 0); });

}  // namespace
