// The end-of-level dialog: the new-best rule in whole seconds, hidden buttons
// until ShowButtons with the navigator's focus, the guard on its own buttons
// until the counting sequence ends, where "ContinueButton" leads, and the
// relay of the end-of-board buttons to the board screen (keys included),
// and the popping lines staying inside the panel while they grow.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene_object.h"
#include "game/progression/counting_text.h"
#include "game/progression/end_level_dialog_controller.h"
#include "game/ui/button_controller.h"
#include "progression_fixture.h"
#include "scenes/parts/end_level_dialog_builder.h"

namespace {

class EndLevelDialogTest : public ProgressionTest {
 protected:
  // The dialog as the game scene builds it; with a board handler its first
  // button is the board's "NextBoardButton".
  EndLevelDialogController* buildDialog(IButtonHandler* board = nullptr, bool withScoreCounter = false) {
    EndLevelDialogController* d = nullptr;
    tw.build([&](engine::World& w) {
      d = buildEndLevelDialog(w, {.boardButtonHandler = board});
      if (withScoreCounter) {
        auto* score = w.createObject("ScoreText", &d->object());
        score->addComponent<engine::TextLabel>();
        score->addComponent<CountingText>();
        d->scoreTextField = score;
      }
    });
    tw.frames(2);
    return d;
  }

  // What the board does when the last pair goes.
  void openAfterWin(EndLevelDialogController& d, int timeSeconds, int previousBestSeconds) {
    d.previousBestTime = previousBestSeconds;
    d.time_ = timeSeconds;
    d.Show(true, false);
    tw.advance(0.5f);
  }

  static bool shown(const engine::Weak<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
  static bool bestLineShown(const EndLevelDialogController& d) {
    return d.previousBestTimeTMP && d.previousBestTimeTMP->object().activeInHierarchy();
  }
  GenericButton* buttonOf(const engine::Weak<engine::SceneObject>& o) { return o->getComponent<GenericButton>(); }
};

TEST_F(EndLevelDialogTest, NewBestMessageAndBestLineOnlyForAStrictlyFasterWholeSecond) {
  struct Case {
    const char* what;
    int previousBest, time;
    bool shownBoth;
  } cases[] = {
      {"first win", 0, 95, false},
      {"one second faster", 100, 99, true},
      {"same whole second", 100, 100, false},
      {"slower", 100, 140, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* d = buildDialog();
    openAfterWin(*d, c.time, c.previousBest);
    EXPECT_TRUE(d->IsVisible());
    EXPECT_EQ(shown(d->newHighScoreMessage), c.shownBoth);
    EXPECT_EQ(bestLineShown(*d), c.shownBoth);
    EXPECT_EQ(shown(d->firstWinText), c.previousBest == 0);
    d->object().destroy();
    tw.frames(1);
  }
}

TEST_F(EndLevelDialogTest, ButtonsStayHiddenUntilShowButtonsWhichFocusesTheFirstButton) {
  auto* d = buildDialog();
  openAfterWin(*d, 80, 0);
  EXPECT_FALSE(shown(d->mContinueButton));
  EXPECT_FALSE(shown(d->restartButton));
  EXPECT_FALSE(shown(d->quitButton));

  d->ShowButtons();
  EXPECT_TRUE(shown(d->mContinueButton));
  EXPECT_TRUE(shown(d->restartButton));
  EXPECT_TRUE(shown(d->quitButton));
  auto* navigator = d->getComponent<ButtonController>();
  ASSERT_NE(navigator, nullptr);
  EXPECT_EQ(navigator->activeButton.get(), buttonOf(d->mContinueButton));
  EXPECT_TRUE(d->mContinueButton->find("Highlighter")->activeSelf());

  // Not offered: the focus goes to the restart button instead of a hidden one.
  openAfterWin(*d, 80, 0);
  d->minimumScoreToContinue = 10;
  d->ShowButtons();
  EXPECT_FALSE(shown(d->mContinueButton));
  EXPECT_EQ(navigator->activeButton.get(), buttonOf(d->restartButton));
}

TEST_F(EndLevelDialogTest, OwnButtonsAreIgnoredWithoutASoundUntilTheCountingSequenceEnds) {
  auto* d = buildDialog(nullptr, /*withScoreCounter=*/true);
  openAfterWin(*d, 80, 0);
  d->ShowButtons();
  GenericButton* continueButton = buttonOf(d->mContinueButton);

  d->HandleButtonClick(*continueButton);
  tw.frames(2);
  EXPECT_EQ(LevelManager::levelNo, 5);
  EXPECT_FALSE(clickSoundPlaying());
  EXPECT_TRUE(LoadingScreenController::nextSceneName.empty());

  // Two stars, a count of 1.5 s, then the best-score step a quarter second later.
  d->StartCounting(/*score=*/40, /*bestScore=*/25, /*bonusScore=*/0, /*stars=*/2);
  tw.advance(0.9f);
  EXPECT_FALSE(d->isCountingDone);
  d->HandleButtonClick(*continueButton);
  EXPECT_EQ(LevelManager::levelNo, 5);

  tw.advance(2.2f);
  EXPECT_TRUE(d->isCountingDone);
  EXPECT_EQ(d->scoreCountingText->currentValue, 40);
  EXPECT_TRUE(shown(d->newHighScoreMessage));  // 40 beats the best score of 25
  EXPECT_TRUE(LevelManager::IsUnlocked(6));
  EXPECT_TRUE(shown(d->mContinueButton));

  d->HandleButtonClick(*continueButton);
  EXPECT_TRUE(clickSoundPlaying());
  EXPECT_EQ(LevelManager::levelNo, 6);
}

TEST_F(EndLevelDialogTest, ContinueGoesThroughTheLoadingSceneAndAfterTheLastLevelToGameWonScene) {
  struct Case {
    int level;
    const char* scene;
    const char* nextSceneName;
  } cases[] = {
      {5, "LoadingScene", "Level6"},
      {24, "GameWonScene", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    testing_support::TestWorld world;
    LoadingScreenController::nextSceneName.clear();
    LevelManager::levelNo = c.level;
    EndLevelDialogController* d = nullptr;
    world.build([&](engine::World& w) {
      ui_builders::makeMainCamera(w);
      d = buildEndLevelDialog(w);
    });
    world.frames(2);
    d->Show(true, false);
    d->StartCounting(0, 0, 0, 0);  // no counter and no stars: done at once
    world.advance(0.5f);
    ASSERT_TRUE(d->isCountingDone);
    d->HandleButtonClick(*buttonOf(d->mContinueButton));
    world.frames(1);
    EXPECT_EQ(world.world().currentSceneName(), c.scene);
    EXPECT_EQ(LoadingScreenController::nextSceneName, c.nextSceneName);
    EXPECT_EQ(LevelManager::levelNo, c.level + 1);
  }
}

TEST_F(EndLevelDialogTest, EndOfBoardButtonsReachTheBoardScreenByPointerOrKeys) {
  ClickRecorder* board = nullptr;
  tw.build([&](engine::World& w) { board = w.createObject("BoardScreen")->addComponent<ClickRecorder>(); });
  auto* d = buildDialog(board);
  ASSERT_EQ(d->mContinueButton->name(), "NextBoardButton");
  openAfterWin(*d, 80, 0);
  d->ShowButtons();

  // Answered by the board although the dialog's own counting never ran.
  d->HandleButtonClick(*buttonOf(d->restartButton));
  EXPECT_EQ(board->clicks, (std::vector<std::string>{"RestartButton"}));
  EXPECT_TRUE(clickSoundPlaying());

  // The navigator serves the visible dialog's buttons: Right, then Return.
  tw.run().pressKey(engine::Key::Right);
  tw.frames(3);
  tw.run().pressKey(engine::Key::Return);
  tw.frames(3);
  EXPECT_EQ(board->clicks, (std::vector<std::string>{"RestartButton", "RestartButton"}));
}

// The world box of everything drawn under `o` (renderers switched off too).
engine::Bounds drawnBounds(engine::SceneObject& o) {
  engine::Bounds box{};
  bool any = false;
  std::vector<engine::SceneObject*> pending{&o};
  while (!pending.empty()) {
    engine::SceneObject* at = pending.back();
    pending.pop_back();
    for (auto* r : at->getComponents<engine::Renderer>()) {
      const engine::Bounds b = r->bounds();
      if (!any) box = b;
      box.encapsulate(b.min());
      box.encapsulate(b.max());
      any = true;
    }
    for (auto* child : at->children()) pending.push_back(child);
  }
  return box;
}

// "New best time!" with its stars and "Your first win on this board" pop in
// at two and a half times their size; at every frame of the pop they stay
// within the panel's sides, and they still grow past their settled size.
TEST_F(EndLevelDialogTest, PoppingLinesStayInsideThePanelAtEveryFrame) {
  struct Case {
    const char* what;
    int previousBest, time;
  } cases[] = {{"first win", 0, 95}, {"new best", 100, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* d = buildDialog();
    d->previousBestTime = c.previousBest;
    d->time_ = c.time;
    d->Show(true, false);
    engine::SceneObject* line = c.previousBest == 0 ? d->firstWinText.get() : d->newHighScoreMessage.get();
    ASSERT_NE(line, nullptr);
    // The panel's sides, from the dialog's own point (it slides in).
    const engine::Vec3 parked = d->object().position();
    float panelLeft = 0, panelRight = 0;
    for (int i = 0; i < 9; ++i) {
      engine::SceneObject* piece = d->object().find("Panel" + std::to_string(i));
      ASSERT_NE(piece, nullptr);
      const engine::Bounds b = piece->getComponent<engine::Renderer>()->bounds();
      panelLeft = std::min(panelLeft, b.min().x - parked.x);
      panelRight = std::max(panelRight, b.max().x - parked.x);
    }
    float widest = 0;
    for (int frame = 0; frame < 150; ++frame) {
      tw.frames(1);
      const engine::Vec3 at = d->object().position();
      const engine::Bounds drawn = drawnBounds(*line);
      EXPECT_GE(drawn.min().x - at.x, panelLeft) << "frame " << frame;
      EXPECT_LE(drawn.max().x - at.x, panelRight) << "frame " << frame;
      widest = std::max(widest, drawn.size().x);
    }
    const float settledWidth = drawnBounds(*line).size().x;
    EXPECT_GT(widest, settledWidth * 1.1f) << "the line still pops";
    d->object().destroy();
    tw.frames(1);
  }
}

}  // namespace
