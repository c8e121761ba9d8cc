// Whole-file reading for the game's text assets.
#include "game/util/file_text.h"

#include <fstream>
#include <sstream>

// Both readers return nothing only when opening fails; an empty file gives an empty string, so
// callers must tell the two apart.
std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<std::string> readFileUpTo(const std::filesystem::path& path, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char buffer[1 << 14];
  while (text.size() <= maxBytes) {
    in.read(buffer, sizeof buffer);
    if (in.gcount() <= 0) break;
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  // The last chunk may overshoot: with maxBytes 10, 20 bytes read are cut to 11.
  if (text.size() > maxBytes + 1) text.resize(maxBytes + 1);
  return text;
}
