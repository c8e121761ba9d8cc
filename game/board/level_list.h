// The shipped level list, assets/layouts/levels.txt: one level per line, in
// play order, as "<layout file> <display name>" (the name runs to the end of
// the line). Blank lines and lines starting with "#" are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct LevelListEntry {
  std::string layoutFile;  // relative to the list's folder
  std::string displayName;
};

struct LevelList {
  std::vector<LevelListEntry> levels;
  std::string error;  // the first line that could not be read; empty when all were
  bool ok() const { return error.empty(); }
};

LevelList readLevelList(std::string_view text);
