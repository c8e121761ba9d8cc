// Paths the tests share.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

std::filesystem::path assetsDir();
// A new, empty folder under the system's temporary directory.
std::filesystem::path freshTempDir(const std::string& label);

}  // namespace testing_support
