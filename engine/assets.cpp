// Finding the data folder: the override, the installed layout, the build tree.
#include "engine/assets.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// A folder is the data folder when it holds the level list: every build ships it.
bool holdsGameData(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "layouts" / "levels.txt", ec);
}

fs::path executableDir() {
  // SDL answers without being initialised, and on every platform we build for.
  std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
  return base ? fs::path(base.get()) : fs::path();
}

std::optional<fs::path>& resolved() {
  static std::optional<fs::path> folder;
  return folder;
}

}  // namespace

std::vector<fs::path> assetsCandidates(const fs::path& exeDir) {
  std::vector<fs::path> out;
  // An override that did not win over the defaults would be no override at all.
  if (const char* env = std::getenv("MAHJONG_ASSETS"); env && *env) out.emplace_back(env);
  if (!exeDir.empty()) out.push_back((exeDir / ".." / "share" / "mahjong").lexically_normal());
  out.emplace_back(MAHJONG_ASSETS_DIR);
  return out;
}

std::optional<fs::path> findAssetsDir(const std::vector<fs::path>& candidates) {
  for (const fs::path& c : candidates)
    if (holdsGameData(c)) return c;
  return std::nullopt;
}

bool resolveAssetsDir(std::string& error) {
  if (resolved()) return true;
  const std::vector<fs::path> candidates = assetsCandidates(executableDir());
  if (auto found = findAssetsDir(candidates)) {
    resolved() = *found;
    log::debug("assets: " + found->string());
    return true;
  }
  error = "cannot find the game's data folder (layouts/levels.txt); looked in:";
  for (const fs::path& c : candidates) error += "\n  " + c.string();
  error += "\nset MAHJONG_ASSETS to the folder that holds it";
  return false;
}

const fs::path& assetsDir() {
  if (!resolved()) {
    std::string ignored;
    if (!resolveAssetsDir(ignored)) resolved() = fs::path(MAHJONG_ASSETS_DIR);
  }
  return *resolved();
}

std::string assetPath(const std::string& relative) { return (assetsDir() / relative).string(); }

}  // namespace engine
