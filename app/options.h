// The command line of the `mahjong` executable.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct AppOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  int frames = -1;  // headless: frames to run (-1: until the game quits)
  std::string dataDir;
  std::optional<unsigned> seed;
  std::string scene;
  std::string screenshot;
};

struct ParseResult {
  AppOptions options;
  std::string error;  // empty when the command line was understood
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();
