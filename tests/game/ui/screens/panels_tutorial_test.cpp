// The tutorial dialog in the game scene: shown once per install through its
// seen flag, one page at a time, closed by taps only after its first second
// (or on the second tap), and leading to the options dialog.
#include "engine/prefs.h"
#include "game/ui/modal_stack.h"
#include "panels_fixture.h"

namespace {

class PanelsTutorialTest : public PanelsTest {
 protected:
  void SetUp() override { loadGame(); }
  // A tap on the dialog's veil, away from its panel and buttons.
  void tapBeside() {
    tw.run().tapWorld({5.5f, 4, tutorial->object().position().z}, guiCamera());
    tw.frames(2);
  }
  bool pageShown(const char* name) {
    engine::SceneObject* page = tutorial->object().find(name);
    return page && page->activeInHierarchy();
  }
};

TEST_F(PanelsTutorialTest, AOneTimeTutorialShowsItsPageOnceAndRemembersIt) {
  screen->ShowOneTimeOnlyTutorial(panels::TUTORIAL_PAGE_MATCHING);
  tw.frames(1);
  EXPECT_TRUE(tutorial->IsVisible());
  EXPECT_TRUE(GenericDialogController::IsDialogVisible());
  EXPECT_TRUE(pageShown(panels::TUTORIAL_PAGE_MATCHING));
  EXPECT_FALSE(pageShown(panels::TUTORIAL_PAGE_AIDS));
  for (const char* shared : {"DialogBackground", "CloseButton", "OptionsButton"}) EXPECT_TRUE(pageShown(shared));
  // Touch wording here; the television wording is for remotes.
  EXPECT_TRUE(tutorial->object().find("Matching/NonTV")->activeSelf());
  EXPECT_FALSE(tutorial->object().find("Matching/TV")->activeSelf());
  EXPECT_EQ(tw.prefs().getInt("hasSeenTutorial_Matching", 0), 1);

  tutorial->HandleButtonClick(*tutorial->object().find("CloseButton")->getComponent<GenericButton>());
  tw.frames(1);
  EXPECT_FALSE(tutorial->IsVisible());
  EXPECT_FALSE(tutorial->object().activeSelf());

  screen->ShowOneTimeOnlyTutorial(panels::TUTORIAL_PAGE_MATCHING);
  tw.frames(1);
  EXPECT_FALSE(tutorial->IsVisible());
  screen->ShowOneTimeOnlyTutorial(panels::TUTORIAL_PAGE_AIDS);
  tw.frames(1);
  EXPECT_TRUE(pageShown(panels::TUTORIAL_PAGE_AIDS));
}

TEST_F(PanelsTutorialTest, ATapInTheFirstSecondStaysTheSecondClosesAndLaterTapsCloseAtOnce) {
  screen->ShowTutorial(panels::TUTORIAL_PAGE_MATCHING);
  tw.frames(1);
  tapBeside();
  EXPECT_TRUE(tutorial->IsVisible());
  tapBeside();
  EXPECT_FALSE(tutorial->IsVisible());
  EXPECT_FALSE(GenericDialogController::IsDialogVisible());

  screen->ShowTutorial(panels::TUTORIAL_PAGE_AIDS);
  tw.frames(1);
  tapBeside();
  EXPECT_FALSE(tutorial->IsVisible());
}

TEST_F(PanelsTutorialTest, ASingleTapAfterTheFirstSecondCloses) {
  screen->ShowTutorial(panels::TUTORIAL_PAGE_MATCHING);
  tw.advance(1.2f);
  tapBeside();
  EXPECT_FALSE(tutorial->IsVisible());
}

TEST_F(PanelsTutorialTest, BackKeyClosesTheTutorialAndOpensNothingBehindIt) {
  screen->ShowTutorial(panels::TUTORIAL_PAGE_MATCHING);
  tw.frames(1);
  pressKey(engine::Key::Escape);
  EXPECT_FALSE(tutorial->IsVisible());
  EXPECT_FALSE(options->IsVisible());
  EXPECT_FALSE(GenericDialogController::IsDialogVisible());
  pressKey(engine::Key::Escape);  // and the next press opens the options as usual
  EXPECT_TRUE(options->IsVisible());
}

TEST_F(PanelsTutorialTest, ItsOptionsButtonSwapsTheTutorialForTheOptionsDialog) {
  screen->ShowTutorial(panels::TUTORIAL_PAGE_MATCHING);
  tw.frames(1);
  tw.run().tapWorld(tutorial->object().find("OptionsButton")->position(), guiCamera());
  tw.advance(0.4f);
  EXPECT_FALSE(tutorial->IsVisible());
  EXPECT_TRUE(options->IsVisible());
  EXPECT_EQ(GenericDialogController::CurrentlyVisibleDialog(), options);
}

}  // namespace
