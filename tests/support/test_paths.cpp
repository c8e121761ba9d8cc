// Paths the tests share: the source tree's assets and a fresh temporary folder
// per test. Every folder made here is removed when the test that made it
// ends (pass or fail), and any still left when the program ends.
#include "support/test_paths.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

namespace {

std::mutex gMadeMutex;
std::vector<std::filesystem::path> gMade;

void removeMade() {
  std::lock_guard<std::mutex> lock(gMadeMutex);
  for (const auto& dir : gMade) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  gMade.clear();
}

class RemoveTempDirs : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { removeMade(); }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { removeMade(); }
};

// Registered when this file is linked, that is by any test that asks for a folder.
const bool gRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new RemoveTempDirs);
  return true;
}();

}  // namespace

std::filesystem::path assetsDir() { return MAHJONG_ASSETS_DIR; }

std::filesystem::path freshTempDir(const std::string& label) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("mahjong-test-" + std::to_string(::getpid()) + "-" + label + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::lock_guard<std::mutex> lock(gMadeMutex);
  gMade.push_back(dir);
  return dir;
}

}  // namespace testing_support
