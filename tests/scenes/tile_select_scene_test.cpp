// "TileSelectScene" headless: the first visit marks the first choice of each
// row without saving; a tap stores the choice, which a fresh settings object
// reads back and the next visit marks again; Escape goes straight back.
#include <gtest/gtest.h>

#include "game/tiles/current_game_settings.h"
#include "game/ui/screens/customisation_buttons.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// Reads the mark from the active flag of the button's direct child "SelectedState". A missing
// button or child also reads as unmarked, so only a true result proves that the button is there.
bool marked(TestWorld& tw, const std::string& button) {
  engine::SceneObject* o = tw.find(button);
  if (!o) return false;
  for (engine::SceneObject* child : o->children())
    if (child->name() == "SelectedState") return child->activeSelf();
  return false;
}

TEST(TileSelectScene, FirstVisitMarksTheFirstOfEachRowWithoutSaving) {
  TestWorld tw;
  ASSERT_TRUE(tw.load("TileSelectScene"));
  tw.frames(3);
  for (const char* row : {"TileSetButton", "TileStyleButton", "BackgroundButton"}) {
    // The row name plus a digit gives the button's name, such as "TileSetButton1"; checking the
    // second button too shows that the mark is not simply on everywhere.
    EXPECT_TRUE(marked(tw, std::string(row) + "1")) << row;
    EXPECT_FALSE(marked(tw, std::string(row) + "2")) << row;
  }
  auto* settings = CurrentGameSettings::GetInstance();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->tileControllerTemplate);
  EXPECT_NE(settings->backgroundTexture, nullptr);
  // The default choice is already in the settings object, yet the key must be absent, not merely
  // empty: only a player's choice is written to the prefs.
  EXPECT_FALSE(tw.prefs().hasKey(CurrentGameSettings::BACKGROUND_BUTTON_KEY));
}

TEST(TileSelectScene, AChoiceIsStoredAndRestoredOnTheNextVisit) {
  TestWorld tw;
  ASSERT_TRUE(tw.load("TileSelectScene"));
  tw.frames(3);
  auto* slate = tw.find("BackgroundButton3")->getComponent<BackgroundButton>();
  tw.run().tapWorld(slate->object().position());
  tw.frames(10);
  EXPECT_TRUE(marked(tw, "BackgroundButton3"));
  EXPECT_FALSE(marked(tw, "BackgroundButton1"));
  auto* settings = CurrentGameSettings::GetInstance();
  EXPECT_EQ(settings->backgroundTextureButtonName, "BackgroundButton3");
  // The texture is compared by identity with the one the tapped button holds, so the name and the
  // picture must have changed together.
  EXPECT_EQ(settings->backgroundTexture, slate->backgroundTexture);
  EXPECT_EQ(tw.prefs().getString(CurrentGameSettings::BACKGROUND_BUTTON_KEY, ""), "BackgroundButton3");

  // A fresh settings object reads the stored names back.
  CurrentGameSettings fresh;
  // This local object took no part in the tap, so "BackgroundButton3" can only reach it through
  // the prefs. The tile set row was not tapped and still gives its first button.
  fresh.Load();
  EXPECT_EQ(fresh.backgroundTextureButtonName, "BackgroundButton3");
  EXPECT_EQ(fresh.tileSpriteSetButtonName, "TileSetButton1");

  // Next visit: the stored button is the marked one, and its picture is current.
  settings->object().destroy();
  // The settings object that took the tap is destroyed and a frame run before the scene loads
  // again, so the second visit has to work from the stored name.
  tw.frames(1);
  ASSERT_TRUE(tw.load("TileSelectScene"));
  tw.frames(3);
  EXPECT_TRUE(marked(tw, "BackgroundButton3"));
  EXPECT_FALSE(marked(tw, "BackgroundButton1"));
  // The instance is fetched anew because the earlier pointer belongs to the destroyed object.
  EXPECT_EQ(CurrentGameSettings::GetInstance()->backgroundTexture,
            tw.find("BackgroundButton3")->getComponent<BackgroundButton>()->backgroundTexture);
}

TEST(TileSelectScene, EscapeGoesStraightBackToTheLevelSelect) {
  TestWorld tw;
  ASSERT_TRUE(tw.load("TileSelectScene"));
  tw.frames(3);
  tw.run().pressKey(engine::Key::Escape);
  tw.frames(3);
  EXPECT_EQ(tw.world().currentSceneName(), "LevelSelectScene");
}

}  // namespace

namespace {

TEST(TileSelectScene, ArrowKeysAndReturnChooseABackground) {
  TestWorld tw;
  ASSERT_TRUE(tw.load("TileSelectScene"));
  tw.frames(3);
  // Each key gets thirty frames before the next, so the focus has moved by the time Return
  // chooses: Up to the background row, Right from button 1 to button 2.
  for (engine::Key key : {engine::Key::Up, engine::Key::Right, engine::Key::Return}) {
    tw.run().pressKey(key);
    tw.frames(30);
  }
  EXPECT_EQ(CurrentGameSettings::GetInstance()->backgroundTextureButtonName, "BackgroundButton2");
  EXPECT_TRUE(marked(tw, "BackgroundButton2"));
  EXPECT_FALSE(marked(tw, "BackgroundButton1"));
}

}  // namespace
