// Paths the tests share: the source tree's assets and a fresh temporary folder per test.
#include "support/test_paths.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace testing_support {

std::filesystem::path assetsDir() { return MAHJONG_ASSETS_DIR; }

std::filesystem::path freshTempDir(const std::string& label) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("mahjong-test-" + std::to_string(::getpid()) + "-" + label + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testing_support
