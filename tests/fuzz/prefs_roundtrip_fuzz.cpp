// Fuzz target: the preference file as found on disk. Whatever loads must
// save, and what was saved must load again whole and save the same bytes:
// a file the game wrote is never one it sets aside on the next start.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs.h"

namespace fs = std::filesystem;

namespace {

// One folder per process, emptied before each input and removed after it, so
// nothing stays behind however the run ends between inputs.
const fs::path& folder() {
  static const fs::path dir = [] {
    std::string tmpl = (fs::temp_directory_path() / "mahjong-fuzz-prefs-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    return fs::path(tmpl);
  }();
  return dir;
}

struct RemovedAfterInput {
  ~RemovedAfterInput() {
    std::error_code ec;
    fs::remove_all(folder(), ec);
  }
};

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = folder();
  RemovedAfterInput cleanup;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  {
    std::ofstream out(dir / engine::Preferences::kFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Preferences first(dir);
  if (first.setAsideFile()) return 0;  // damaged input, kept aside: fine
  if (!first.save()) std::abort();
  const std::string saved = readAll(dir / engine::Preferences::kFileName);

  engine::Preferences second(dir);
  if (second.setAsideFile()) std::abort();  // the game refused its own file
  if (!second.save()) std::abort();
  if (readAll(dir / engine::Preferences::kFileName) != saved) std::abort();
  return 0;
}
