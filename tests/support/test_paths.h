// Paths the tests share.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

std::filesystem::path assetsDir();
// A new, empty folder under the system's temporary directory, removed with
// everything in it when the current test ends.
std::filesystem::path freshTempDir(const std::string& label);

}  // namespace testing_support
