// The game settings object: first-start names, one instance across scene
// loads, and the stored button names; the art sets it points at.
#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "game/tiles/current_game_settings.h"
#include "game/tiles/tile_sprites_set.h"
#include "game/tiles/tile_templates.h"
#include "support/test_paths.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

CurrentGameSettings* addSettings(engine::World& w, const char* objectName) {
  return w.createObject(objectName)->addComponent<CurrentGameSettings>();
}

// Two scenes that each carry a settings object, as every scene of the game may.
engine::SceneRegistration sceneA("SettingsTestSceneA", [](engine::World& w) { addSettings(w, "SettingsA"); });
engine::SceneRegistration sceneB("SettingsTestSceneB", [](engine::World& w) {
  auto* s = addSettings(w, "SettingsB");
  s->backgroundTilingRepeatX = 3;
});

TEST(GameSettings, AFirstStartHasTheFirstButtonOfEachRow) {
  TestWorld tw;
  ASSERT_TRUE(tw.load("SettingsTestSceneA"));
  CurrentGameSettings* s = CurrentGameSettings::GetInstance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->backgroundTextureButtonName, "BackgroundButton1");
  EXPECT_EQ(s->tileControllerTemplateButtonName, "TileStyleButton1");
  EXPECT_EQ(s->tileSpriteSetButtonName, "TileSetButton1");
  EXPECT_EQ(s->backgroundTilingRepeatX, 15);
  EXPECT_EQ(s->backgroundTintColor, engine::Color::white());
}

TEST(GameSettings, ALaterSceneKeepsTheFirstObjectAndItsChoices) {
  TestWorld tw;
  ASSERT_TRUE(tw.load("SettingsTestSceneA"));
  CurrentGameSettings* first = CurrentGameSettings::GetInstance();
  ASSERT_NE(first, nullptr);
  first->tileSpriteSetButtonName = "TileSetButton3";
  first->tileControllerTemplate = tile_art::tileTemplate("flat");
  first->tileSpritesSet = tile_art::tileArtSet(tw.world(), "jade");

  tw.world().loadScene("SettingsTestSceneB");
  tw.frames(2);
  EXPECT_EQ(tw.world().currentSceneName(), "SettingsTestSceneB");
  auto all = tw.world().findAll<CurrentGameSettings>(true);
  ASSERT_EQ(all.size(), 1u) << "the second copy destroyed itself";
  EXPECT_EQ(all[0], first);
  EXPECT_EQ(CurrentGameSettings::GetInstance(), first);
  EXPECT_EQ(first->object().name(), "SettingsA");
  EXPECT_EQ(first->tileSpriteSetButtonName, "TileSetButton3");
  EXPECT_EQ(first->backgroundTilingRepeatX, 15);
  EXPECT_TRUE(first->tileControllerTemplate);
  ASSERT_NE(first->tileSpritesSet.get(), nullptr) << "the chosen art set outlives the scene it was chosen in";
  EXPECT_EQ(first->tileSpritesSet->object().name(), "jade");
}

TEST(GameSettings, SavedNamesComeBackOnTheNextStart) {
  TestWorld tw;
  engine::ScopedPrefs onDisk(testing_support::freshTempDir("settings"));
  const auto folder = onDisk.store().folder();
  tw.build([](engine::World& w) { addSettings(w, "Settings"); });
  CurrentGameSettings* s = CurrentGameSettings::GetInstance();
  ASSERT_NE(s, nullptr);
  s->backgroundTextureButtonName = "BackgroundButton4";
  s->tileControllerTemplateButtonName = "TileStyleButton2";
  s->tileSpriteSetButtonName = "TileSetButton3";
  s->Save();

  engine::Preferences nextStart(folder);  // reads the file the save wrote
  EXPECT_EQ(nextStart.getString("backgroundTextureButtonName"), "BackgroundButton4");
  EXPECT_EQ(nextStart.getString("tileControllerTemplateButtonName"), "TileStyleButton2");
  EXPECT_EQ(nextStart.getString("tileSpriteSetButtonName"), "TileSetButton3");

  s->object().destroy();
  tw.frames(1);
  EXPECT_EQ(CurrentGameSettings::GetInstance(), nullptr);
  tw.build([](engine::World& w) { addSettings(w, "Settings"); });
  EXPECT_EQ(CurrentGameSettings::GetInstance()->tileControllerTemplateButtonName, "TileStyleButton2");
}

TEST(GameSettings, DefaultChoicesGiveWorkingTilesAndArtSets) {
  TestWorld tw;
  tw.build([](engine::World& w) { addSettings(w, "Settings"); });
  CurrentGameSettings* s = CurrentGameSettings::GetInstance();
  tile_art::applyDefaultChoices(*s);
  ASSERT_TRUE(s->tileControllerTemplate);
  ASSERT_NE(s->tileSpritesSet.get(), nullptr);
  EXPECT_EQ(s->tileSpritesSet->sprites.size(), 42u);
  EXPECT_EQ(tile_art::tileArtSet(tw.world(), "classic"), s->tileSpritesSet.get()) << "made once, then found";
  EXPECT_EQ(tile_art::tileArtSet(tw.world(), "no-such-set"), nullptr);
  EXPECT_FALSE(tile_art::tileTemplate("no-such-style"));
}

}  // namespace
