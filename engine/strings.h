// Small string helpers shared by the engine's outside-world code.
#pragma once

#include <cctype>
#include <string_view>

namespace engine {

// Whether `text` starts with `lowerPrefix` (given in lower case), ignoring case in `text`.
inline bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerPrefix[i]) return false;
  return true;
}

}  // namespace engine
