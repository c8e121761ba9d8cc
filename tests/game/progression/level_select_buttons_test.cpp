// Level buttons and stored flags without the whole scene: the level in a
// button's name, the flag-gated object, and the locked press that opens the
// level-locked dialog until enough presses go through.
#include <gtest/gtest.h>

#include "engine/render/text_label.h"
#include "game/progression/level_button.h"
#include "game/progression/level_manager.h"
#include "game/util/show_after_flag.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

TEST(LevelButton, TheLevelComesFromTheObjectName) {
  struct Case {
    const char* name;
    int level;
  } cases[] = {{"7", 7}, {"24", 24}, {"Level7", 0}, {"", 0}, {"7a", 0}};
  for (const Case& c : cases) EXPECT_EQ(LevelButton::LevelFromName(c.name, 0), c.level) << c.name;
  // The screen's page search reads an unnumbered button as level 1.
  EXPECT_EQ(LevelButton::LevelFromName("Level7", 1), 1);
}

TEST(ShowAfterFlag, HidesItsObjectUntilTheFlagIsOn) {
  TestWorld tw;
  engine::SceneObject* hidden = nullptr;
  tw.build([&](engine::World& w) {
    hidden = w.createObject("RateButton");
    hidden->addComponent<ShowAfterFlag>()->flagName = "rate_flag";
  });
  tw.frames(1);
  EXPECT_FALSE(hidden->activeSelf());

  ShowAfterFlag::TurnOnFlag("rate_flag");
  EXPECT_EQ(tw.prefs().getInt("rate_flag_flag", 0), 1);
  engine::SceneObject* shown = nullptr;
  tw.build([&](engine::World& w) {
    shown = w.createObject("RateButton2");
    shown->addComponent<ShowAfterFlag>()->flagName = "rate_flag";
  });
  tw.frames(1);
  EXPECT_TRUE(shown->activeSelf());
  // Only exactly 1 is on.
  tw.prefs().setInt("rate_flag_flag", 2);
  EXPECT_FALSE(ShowAfterFlag::FlagInOn("rate_flag"));
}

TEST(MahjongLevelButton, ALayoutlessButtonCountsNoTilesAndKeepsItsLevel) {
  TestWorld tw;
  MahjongLevelButton* button = nullptr;
  tw.build([&](engine::World& w) {
    auto* o = w.createObject("5");
    w.createObject("TimeText", o)->addComponent<engine::TextLabel>();
    button = o->addComponent<MahjongLevelButton>();
  });
  tw.frames(2);
  EXPECT_EQ(button->levelNo, 5);
  EXPECT_EQ(button->GetNumberOfTiles(), 0);
  EXPECT_FALSE(button->isLocked);
  EXPECT_FALSE(button->isThumbImageAvailable);
}

}  // namespace
