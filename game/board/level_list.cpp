// Reading the shipped level list; see level_list.h.
#include "game/board/level_list.h"

namespace {

// The result is a view into `s`, so it lives only as long as that text. Stripping "\r" lets files
// with Windows line ends read the same.
std::string_view trimmed(std::string_view s) {
  const char* blanks = " \t\r\n";
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

}  // namespace

LevelList readLevelList(std::string_view text) {
  LevelList list;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank lines and comments are skipped, so the number in an error matches the
    // file.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const auto gap = line.find_first_of(" \t");
    std::string_view file = line.substr(0, gap);
    std::string_view name = gap == std::string_view::npos ? std::string_view() : trimmed(line.substr(gap));
    // A layout name must stay inside the layouts folder.
    if (name.empty() || file.find('/') != std::string_view::npos || file.find('\\') != std::string_view::npos ||
        file == "." || file == "..") {
      // Only the first bad line is reported, but reading goes on, so `levels` can hold entries
      // even when `error` is set.
      if (list.error.empty()) {
        list.error =
            "line " + std::to_string(lineNumber) + " is not \"<layout file> <display name>\": " + std::string(line);
      }
      continue;
    }
    // Copied into strings, so the list does not depend on the caller's text.
    list.levels.push_back({std::string(file), std::string(name)});
  }
  return list;
}
