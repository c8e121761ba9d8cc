// Finding the data folder: the override first, then the installed layout, then the build tree.
#include "engine/assets.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// Checks how the list of candidate data folders is built and which of its entries is chosen. Each
// test starts from a temporary root, where withData makes a folder that counts as real data, and
// TearDown clears both that root and the environment variable.
struct DataFolders : ::testing::Test {
  fs::path root = testing_support::freshTempDir("assets");
  void TearDown() override {
    // The environment outlives a test, and a failed ASSERT_EQ returns before the test's own
    // unsetenv.
    unsetenv("MAHJONG_ASSETS");
    fs::remove_all(root);
  }
  fs::path withData(const std::string& name) {
    const fs::path folder = root / name;
    fs::create_directories(folder / "layouts");
    std::ofstream(folder / "layouts" / "levels.txt") << "level01.xml\n";
    return folder;
  }
};

TEST_F(DataFolders, TheOverrideComesFirstThenTheInstalledLayoutThenTheBuildTree) {
  setenv("MAHJONG_ASSETS", "/custom/data", 1);
  const auto candidates = engine::assetsCandidates("/opt/game/bin");
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_EQ(candidates[0], fs::path("/custom/data"));
  EXPECT_EQ(candidates[1], fs::path("/opt/game/share/mahjong"));
  EXPECT_EQ(candidates[2], fs::path(MAHJONG_ASSETS_DIR));

  unsetenv("MAHJONG_ASSETS");
  EXPECT_EQ(engine::assetsCandidates("").size(), 1u);  // executable unknown: the build tree only
}

TEST_F(DataFolders, TheFirstFolderThatHoldsTheLevelListWins) {
  const fs::path empty = root / "empty";
  fs::create_directories(empty);
  const fs::path installed = withData("installed");
  const fs::path other = withData("other");
  // The empty folder exists, so existing is not enough: it is passed over for lack of
  // layouts/levels.txt, and installed beats other by order alone.
  EXPECT_EQ(engine::findAssetsDir({root / "missing", empty, installed, other}), installed);
  EXPECT_EQ(engine::findAssetsDir({root / "missing", empty}), std::nullopt);
}

}  // namespace
