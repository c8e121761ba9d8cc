// Reading a whole file into a string, for the text assets (layouts, the level
// list) that the scenes, tools, tests and benchmarks all load the same way.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The file's bytes as they stand (no newline translation); nothing when the
// file cannot be opened.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);
// The same for a file that may be hostile: reads at most maxBytes + 1 bytes,
// so an endless file (a pipe, a device) can neither stall nor fill memory. A
// longer file comes back cut after maxBytes + 1 bytes: too long to be taken.
std::optional<std::string> readFileUpTo(const std::filesystem::path& path, std::size_t maxBytes);
