// LevelManager: key names, reading rules, unlock life, records and resets.
#include "game/progression/level_manager.h"

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "support/test_paths.h"
#include "support/test_world.h"

namespace {

// Runs LevelManager's static functions against a preference store that lasts for one test, and
// checks results both through its getters and through the raw keys. Raw writes also stand in for
// values the setters would not store, such as negative counts. The card set name and the cached
// background index are static and outlive the store, so they are put back around each test. The
// disk test opens its own store in a directory, and the last test needs a world because it creates
// LevelManager as a component.
class LevelManagerTest : public ::testing::Test {
 protected:
  // An index of -1 means that no background is cached; a value left by an earlier test would be
  // returned when the store has no key.
  void SetUp() override { LevelManager::currentBackgroundTextureIndex = -1; }
  void TearDown() override {
    LevelManager::cardSetName.clear();
    LevelManager::currentBackgroundTextureIndex = -1;
  }
  // Must stay declared before prefs: members are initialised in order of declaration, and the
  // reference below is taken from this object's store.
  engine::ScopedPrefs scoped;
  engine::Preferences& prefs = scoped.store();
};

}  // namespace

TEST_F(LevelManagerTest, KeysCarryTheLevelNumberAsPlainDigits) {
  // One setter call with the exact key and number it has to leave in the store. The keys are the
  // format of saved progress, so a changed spelling would lose what players have already stored.
  struct Case {
    std::function<void()> write;
    const char* key;
    int value;
  };
  const std::vector<Case> cases = {
      {[] { LevelManager::SetUnlocked(12); }, "level12isUnlocked", 1},
      {[] { LevelManager::SetNewlyUnlocked(7); }, "level7isUnlocked", 2},
      {[] { LevelManager::SetBeaten(100); }, "level100isBeaten", 1},
      {[] { LevelManager::SaveIfBestTimeMiliseconds(12, 61000); }, "bestTimeOnLevel12", 61000},
      {[] { LevelManager::AddWinningGame(3); }, "numOfWinsOnLevel3", 1},
      {[] { LevelManager::AddLosingGame(3); }, "level3loses", 1},
      {[] { LevelManager::SetNumberOfStars(4, 2); }, "level4stars", 2},
      {[] { LevelManager::SaveIfBestScore(4, 40); }, "level4score", 40},
      {[] { LevelManager::SaveIfHighPercentile(4, 70); }, "level4percentile", 70},
      {[] { LevelManager::SaveStartingLevelScore(5, 9); }, "level5StartingScore", 9},
      {[] { LevelManager::SaveNumberOfLives(5, 1); }, "level5Lives", 1},
      {[] { LevelManager::SaveCurrentWeaponUpgradeScriptIndex(5, 2); }, "level5WeaponUpgradeScriptIndex", 2},
      {[] { LevelManager::SaveCurrentRearWeaponUpgradeScriptIndex(5, 2); }, "level5RearWeaponUpgradeScriptIndex", 2},
      {[] { LevelManager::SaveCurrentSideWeaponUpgradeScriptIndex(5, 2); }, "level5SideWeaponUpgradeScriptIndex", 2},
      {[] { LevelManager::SaveCurrentAccesoryWeaponUpgradeScriptIndex(5, 2); },
       "level5AccesoryWeaponUpgradeScriptIndex", 2},
      {[] { LevelManager::SaveTotalScoreIfHighScore(1, 500); }, "bestScore", 500},
      {[] { LevelManager::SetAvailableCoins(8); }, "coins", 8},
      {[] { LevelManager::SetLastPlayedLevelNumber(6); }, "lastPlayedLevelNumber", 6},
      {[] { LevelManager::SetBackgroundTextureIndex("Classic", 4); }, "ClassicbackgroundTextureIndex", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Emptied before each write, so the functions that save only a better value meet no older
    // record, and a key from an earlier case cannot satisfy the check.
    prefs.deleteAll();
    c.write();
    EXPECT_TRUE(prefs.hasKey(c.key));
    // The default of -999 matches no expected value, so a missing key cannot pass as a stored one.
    EXPECT_EQ(prefs.getInt(c.key, -999), c.value);
  }
  // Health is stored as a float and so cannot go through the integer table above.
  LevelManager::SaveCurrentHealth(5, 42.5f);
  EXPECT_EQ(prefs.getFloat("level5Health"), 42.5f);
}

TEST_F(LevelManagerTest, DefaultsOnAFreshInstall) {
  // Level 1 is open without a stored key, yet the last unlocked level below reads 0. Code that
  // needs a playable level must not take that 0 for one.
  EXPECT_TRUE(LevelManager::IsUnlocked(1));
  EXPECT_FALSE(LevelManager::IsUnlocked(2));
  EXPECT_EQ(LevelManager::GetLastUnlockedLevelNumber(), 0);
  EXPECT_EQ(LevelManager::GetLastNewlyUnlockedLevelNumber(), -1);
  EXPECT_EQ(LevelManager::GetNumberOfLives(1), 3);
  EXPECT_EQ(LevelManager::GetCurrentHealth(1), 100.0f);
  EXPECT_EQ(LevelManager::GetCurrentWeaponUpgradeScriptIndex(1), 0);
  // The rear, side and accessory slots default to -1, the main weapon to 0.
  EXPECT_EQ(LevelManager::GetCurrentRearWeaponUpgradeScriptIndex(1), -1);
  EXPECT_EQ(LevelManager::GetCurrentSideWeaponUpgradeScriptIndex(1), -1);
  EXPECT_EQ(LevelManager::GetCurrentAccesoryWeaponUpgradeScriptIndex(1), -1);
  EXPECT_EQ(LevelManager::GetLastPlayedLevelNumber(), 1);
  EXPECT_EQ(LevelManager::GetCurrentBackgroundTextureIndex(), -1);
  EXPECT_EQ(LevelManager::GetWinningLosingRatio(1), 0.0f);
  EXPECT_EQ(LevelManager::GetNumberOfGamesPlayed(1), 1);
  EXPECT_EQ(prefs.hasKey("level1isUnlocked"), false) << "reads write nothing";
}

TEST_F(LevelManagerTest, UnlockLife) {
  // The unlock key holds 2 for newly unlocked and 1 for unlocked. IsUnlocked accepts both, while
  // the search for the last new level looks for the 2.
  LevelManager::SetNewlyUnlocked(3);
  EXPECT_TRUE(LevelManager::IsUnlocked(3));
  EXPECT_EQ(LevelManager::GetLastNewlyUnlockedLevelNumber(), 3);
  EXPECT_EQ(LevelManager::GetLastUnlockedLevelNumber(), 3);
  EXPECT_TRUE(LevelManager::IsPreviousLevelUnlocked(4));
  EXPECT_FALSE(LevelManager::IsPreviousLevelUnlocked(5));
  EXPECT_TRUE(LevelManager::IsPreviousLevelUnlocked(2)) << "levels below 3 always";

  // Writing 1 over the 2 keeps the level open but takes away its mark as new, so no new level is
  // found afterwards.
  LevelManager::SetUnlocked(3);
  EXPECT_EQ(prefs.getInt("level3isUnlocked"), 1);
  EXPECT_EQ(LevelManager::GetLastNewlyUnlockedLevelNumber(), -1);
  LevelManager::SetNewlyUnlocked(3);  // winning level 2 again marks it new again
  EXPECT_EQ(prefs.getInt("level3isUnlocked"), 2);

  prefs.setInt("level9isBeaten", 2);  // only exactly 1 counts as beaten
  EXPECT_FALSE(LevelManager::IsBeaten(9));
  LevelManager::SetBeaten(9);
  EXPECT_TRUE(LevelManager::IsBeaten(9));
  EXPECT_TRUE(LevelManager::IsPreviousLevelBeaten(10));
  // Level 8 has no beaten mark, so the answer for 9 is no, although 9 itself is beaten. Level 0
  // has no level before it to beat and gets a yes.
  EXPECT_FALSE(LevelManager::IsPreviousLevelBeaten(9));
  EXPECT_TRUE(LevelManager::IsPreviousLevelBeaten(0));
}

TEST_F(LevelManagerTest, BestTimeKeepsTheShortestAndIgnoresAnEqualTime) {
  LevelManager::SaveIfBestTimeMiliseconds(2, 90000);
  EXPECT_EQ(LevelManager::GetBestTimeMiliseconds(2), 90000);
  // A slower time must leave the record alone; the 80000 further down is shorter and replaces it.
  LevelManager::SaveIfBestTimeMiliseconds(2, 95000);
  EXPECT_EQ(LevelManager::GetBestTimeMiliseconds(2), 90000);
  LevelManager::SaveIfBestTimeMiliseconds(2, 90000);
  EXPECT_EQ(LevelManager::GetBestTimeMiliseconds(2), 90000);
  LevelManager::SaveIfBestTimeMiliseconds(2, 80000);
  EXPECT_EQ(LevelManager::GetBestTimeMiliseconds(2), 80000);

  // A stored zero or negative time counts as none.
  prefs.setInt("bestTimeOnLevel3", -5);
  EXPECT_EQ(LevelManager::GetBestTimeMiliseconds(3), 0);
  // With -5 taken as a real record, 120000 would be the slower time and would be refused. It is
  // stored because a record that is not positive counts as none.
  LevelManager::SaveIfBestTimeMiliseconds(3, 120000);
  EXPECT_EQ(LevelManager::GetBestTimeMiliseconds(3), 120000);
}

TEST_F(LevelManagerTest, CountersRestartFromOneWhenNotPositive) {
  // Both values read as 0 wins, and the next win stores 1. Simply adding to -4 would have given
  // -3.
  for (int stored : {0, -4}) {
    prefs.setInt("numOfWinsOnLevel1", stored);
    EXPECT_EQ(LevelManager::GetNumberOfWins(1), 0);
    LevelManager::AddWinningGame(1);
    EXPECT_EQ(prefs.getInt("numOfWinsOnLevel1"), 1);
  }
  // The loop left one win stored, so two more make three.
  LevelManager::AddWinningGame(1);
  LevelManager::AddWinningGame(1);
  LevelManager::AddLosingGame(1);
  EXPECT_EQ(LevelManager::GetNumberOfWins(1), 3);
  EXPECT_EQ(LevelManager::GetNumberOfLoses(1), 1);
  EXPECT_EQ(LevelManager::GetNumberOfGamesPlayed(1), 2);
  // Three wins out of three wins and one loss: 3 / 4 = 0.75.
  EXPECT_FLOAT_EQ(LevelManager::GetWinningLosingRatio(1), 0.75f);

  // Levels 1 and 4 have a positive win count and level 6 has -1, so two levels count as completed.
  LevelManager::AddWinningGame(4);
  prefs.setInt("numOfWinsOnLevel6", -1);
  EXPECT_EQ(LevelManager::GetNumberOfLevelsCompleted(), 2);
}

TEST_F(LevelManagerTest, StarsAndScores) {
  // The pairs sit on both sides of each limit: a star is gained at 15, 30 and 45. Scores below 0
  // give none and scores far above 45 stay at three.
  const std::vector<std::pair<int, int>> stars = {{-20, 0}, {0, 0},  {14, 0}, {15, 1},  {29, 1},
                                                  {30, 2},  {44, 2}, {45, 3}, {1000, 3}};
  for (auto [score, expected] : stars)
    EXPECT_EQ(LevelManager::CountNumberOfStarsFromScore(1, score), expected) << score;

  // A high score has to be strictly above the stored best, which reads 0 when there is none. So 0
  // fails and 1 passes, as do 30 and 31 around the best of 30 below.
  EXPECT_FALSE(LevelManager::IsHighScore(1, 0));
  EXPECT_TRUE(LevelManager::IsHighScore(1, 1));
  LevelManager::SaveIfBestScore(1, 30);
  LevelManager::SaveIfBestScore(1, 20);
  EXPECT_EQ(LevelManager::GetBestScore(1), 30);
  EXPECT_FALSE(LevelManager::IsHighScore(1, 30));
  EXPECT_TRUE(LevelManager::IsHighScore(1, 31));
  LevelManager::SaveIfBestScore(2, 5);
  LevelManager::SaveIfBestScore(3, 7);
  prefs.setInt("level100score", 1000);  // outside the summed range
  // 30 + 5 + 7 = 42; the 1000 stored for level 100 is left out.
  EXPECT_EQ(LevelManager::GetTotalScore(), 42);
  LevelManager::SetUnlocked(3);  // sums levels 1 and 2 only
  // The sum stops before the last unlocked level, 3, even though 99 was asked for: 30 + 5 = 35,
  // without level 3's own 7.
  EXPECT_EQ(LevelManager::GetScoreUpToLevel(99), 35);

  // The total record follows the same rule as the level scores: the later 5 does not replace the
  // 10.
  LevelManager::SaveTotalScoreIfHighScore(1, 10);
  LevelManager::SaveTotalScoreIfHighScore(1, 5);
  EXPECT_EQ(prefs.getInt("bestScore"), 10);
}

TEST_F(LevelManagerTest, CoinsNeverGoNegative) {
  LevelManager::AddCoins(10);
  LevelManager::RemoveCoins(3);
  EXPECT_EQ(LevelManager::GetAvailableCoins(), 7);
  // 7 - 50 would be -43, so the balance stops at 0. Adding a negative amount below has to stop
  // there as well.
  LevelManager::RemoveCoins(50);
  EXPECT_EQ(LevelManager::GetAvailableCoins(), 0);
  LevelManager::AddCoins(-5);
  EXPECT_EQ(LevelManager::GetAvailableCoins(), 0);
  // The sum would be 2147484000, which is 353 more than a 32-bit int can hold, so the result stays
  // at the largest value.
  LevelManager::SetAvailableCoins(2147483000);
  LevelManager::AddCoins(1000);
  EXPECT_EQ(LevelManager::GetAvailableCoins(), 2147483647) << "no overflow into a negative count";
}

TEST_F(LevelManagerTest, BackgroundIndexIsCachedPerCardSet) {
  LevelManager::cardSetName = "Classic";
  // The key is the card set name followed directly by the fixed ending, so each set has its own
  // entry. Writing it raw leaves the cache at -1, and the getter has to fetch the 2 from the
  // store.
  prefs.setInt("ClassicbackgroundTextureIndex", 2);
  EXPECT_EQ(LevelManager::GetCurrentBackgroundTextureIndex(), 2);
  LevelManager::cardSetName = "Flowers";  // no key: the cached value stays
  EXPECT_EQ(LevelManager::GetCurrentBackgroundTextureIndex(), 2);
  // The setter updates the cached value along with the key, so the new index is visible even
  // before the getter runs.
  LevelManager::SetBackgroundTextureIndex("Flowers", 5);
  EXPECT_EQ(LevelManager::currentBackgroundTextureIndex, 5);
  EXPECT_EQ(LevelManager::GetCurrentBackgroundTextureIndex(), 5);
}

TEST_F(LevelManagerTest, ResetStatsClearsEveryKeyAndTheCachedBackground) {
  LevelManager::SetNewlyUnlocked(2);
  LevelManager::AddWinningGame(1);
  LevelManager::SaveIfBestTimeMiliseconds(1, 5000);
  LevelManager::SetBackgroundTextureIndex("Classic", 3);
  // The sound settings live in the same store, so a reset of the statistics removes them too.
  prefs.setFloat("SoundVolume", 0.2f);
  prefs.setString("SoundOn", "false");
  LevelManager::ResetStats();
  for (const char* key : {"level2isUnlocked", "numOfWinsOnLevel1", "bestTimeOnLevel1", "ClassicbackgroundTextureIndex",
                          "SoundVolume", "SoundOn"})
    EXPECT_FALSE(prefs.hasKey(key)) << key;
  // Clearing the store is not enough here: with no key left, a cached 3 would still be returned.
  EXPECT_EQ(LevelManager::GetCurrentBackgroundTextureIndex(), -1);
  EXPECT_FALSE(LevelManager::IsUnlocked(2));
  EXPECT_TRUE(LevelManager::IsUnlocked(1));
}

TEST_F(LevelManagerTest, ProgressReachesTheDiskAtOnce) {
  auto dir = testing_support::freshTempDir("level-manager");
  {
    // Takes the fixture's store's place for this block, so the static functions write to the
    // directory.
    engine::ScopedPrefs onDisk(dir);
    LevelManager::SetNewlyUnlocked(2);
    LevelManager::AddWinningGame(1);
    LevelManager::SaveIfBestTimeMiliseconds(1, 64000);
    // No explicit save: a crash right here must not lose the win.
  }
  // A second object opened on the same directory starts with nothing in memory from the first, so
  // the values it returns must have come from disk.
  engine::Preferences reloaded(dir);
  EXPECT_EQ(reloaded.getInt("level2isUnlocked"), 2);
  EXPECT_EQ(reloaded.getInt("numOfWinsOnLevel1"), 1);
  EXPECT_EQ(reloaded.getInt("bestTimeOnLevel1"), 64000);
}

TEST_F(LevelManagerTest, LevelNamesAndScenes) {
  EXPECT_EQ(LevelManager::GetGameSceneName(1), "Level1");
  EXPECT_EQ(LevelManager::GetGameSceneName(23), "Level23");
  // The index starts at 0 and begins again after ten levels: 1 gives 0, 10 gives 9 and 11 gives 0
  // once more.
  EXPECT_EQ(LevelManager::GetLevelIndexInGameScene(1), 0);
  EXPECT_EQ(LevelManager::GetLevelIndexInGameScene(10), 9);
  EXPECT_EQ(LevelManager::GetLevelIndexInGameScene(11), 0);

  // This lookup knows exact names up to "level-27". A leading zero makes a different name, so
  // "level-05" gives -1 just like an unknown one.
  const std::vector<std::pair<std::string, int>> byTable = {
      {"level-5", 5}, {"level-1", 1}, {"level-27", 27}, {"level-28", -1}, {"level-05", -1}, {"lvl", -1}, {"", -1}};
  for (const auto& [name, n] : byTable) EXPECT_EQ(LevelManager::GetLevelNumber(name), n) << name;

  // This function reads the number out of the text instead, so 300 is accepted. No digits, or
  // anything after them, gives -1.
  const std::vector<std::pair<std::string, int>> parsed = {{"level-12", 12}, {"level-300", 300}, {"level-", -1},
                                                           {"level-x", -1},  {"level-12b", -1},  {"abc", -1}};
  for (const auto& [name, n] : parsed) EXPECT_EQ(LevelManager::GetLevelNumberFromLevelName(name), n) << name;
}

TEST(LevelManagerBehaviour, RecordsItselfAsTheInstance) {
  testing_support::TestWorld tw;
  LevelManager* created = nullptr;
  tw.build([&](engine::World& w) { created = w.createObject("LevelManager")->addComponent<LevelManager>(); });
  EXPECT_EQ(LevelManager::GetInstance(), created);
  created->object().destroy();
  // The frame lets the destruction take effect. The instance must then be null, or later callers
  // would get a pointer to a component that is gone.
  tw.frames(1);
  EXPECT_EQ(LevelManager::GetInstance(), nullptr);
}
