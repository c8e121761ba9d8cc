// Where the game's data folder (layouts, pictures, sounds, fonts) lies at run time.
// One answer for the whole process, found once: the MAHJONG_ASSETS environment override,
// then the folder an installed executable carries beside it (../share/mahjong), then the
// source tree the build came from. Nothing else in the tree spells a data path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The places looked at, in order, for an executable at `executableDir` (empty: unknown).
std::vector<std::filesystem::path> assetsCandidates(const std::filesystem::path& executableDir);

// The first candidate that holds the game's data, if any.
std::optional<std::filesystem::path> findAssetsDir(const std::vector<std::filesystem::path>& candidates);

// Finds the data folder for this process and keeps it; false (with every place looked at
// in `error`) when none holds the data. Later calls answer from the kept folder.
bool resolveAssetsDir(std::string& error);

// The data folder of this process. Resolves on first use; when nothing was found it still
// answers the build tree's folder, so a caller that skipped resolveAssetsDir() gets the
// missing-file errors of its own loaders rather than a crash.
const std::filesystem::path& assetsDir();

// A path inside the data folder, e.g. assetPath("ui/logo.png").
std::string assetPath(const std::string& relative);

}  // namespace engine
