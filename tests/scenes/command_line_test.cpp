// The developer options as a developer types them: the real `mahjong`
// executable run with a command line, its output and data folder read back.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int status = -1;
  std::string output;
};

GameRun runGame(const std::string& arguments) {
  const fs::path game = fs::path(MAHJONG_BINARY_DIR) / "app" / "mahjong";
  const std::string command =
      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + game.string() + "' " + arguments + " 2>&1";
  GameRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The files end where the next option starts: --data-dir is an option, not a
// layout to check, and a layout without tiles is refused there as anywhere.
TEST(CommandLine, CheckLayoutFilesEndAtTheNextOption) {
  const fs::path dir = testing_support::freshTempDir("check-layout");
  std::ofstream(dir / "two.xml") << "<board><width>4</width><height>2</height></board><layer>1010+0000</layer>";
  std::ofstream(dir / "empty.xml") << "<board><width>4</width><height>2</height></board><layer>0000+0000</layer>";
  const std::string two = (dir / "two.xml").string();

  GameRun ok = runGame("--check-layout '" + two + "' --data-dir '" + (dir / "data").string() + "' --deals 3");
  EXPECT_EQ(ok.status, 0) << ok.output;
  EXPECT_NE(ok.output.find("two.xml: 2 tiles"), std::string::npos) << ok.output;
  EXPECT_NE(ok.output.find("3/3 deals"), std::string::npos) << ok.output;
  EXPECT_EQ(ok.output.find("ERROR"), std::string::npos) << ok.output;

  GameRun empty = runGame("--check-layout '" + (dir / "empty.xml").string() + "' --deals 3");
  EXPECT_EQ(empty.status, 1) << empty.output;
  EXPECT_NE(empty.output.find("no tiles"), std::string::npos) << empty.output;
}

// A self-played win lands in the data folder only with --record.
TEST(CommandLine, AutoplayRecordsTheWinOnlyWithRecord) {
  for (const bool record : {false, true}) {
    SCOPED_TRACE(record ? "--record" : "no --record");
    const fs::path data = testing_support::freshTempDir("autoplay");
    GameRun run = runGame("--headless --autoplay --level 1 --seed 4 --data-dir '" + data.string() + "'" +
                          (record ? " --record" : ""));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\"outcome\":\"won\""), std::string::npos) << run.output;
    const std::string prefs = readFile(data / "prefs.json");
    EXPECT_EQ(prefs.find("numOfWinsOnLevel1") != std::string::npos, record) << prefs;
    EXPECT_EQ(prefs.find("bestTimeOnLevel1") != std::string::npos, record) << prefs;
    EXPECT_EQ(prefs.find("level1isBeaten") != std::string::npos, record) << prefs;
  }
}

}  // namespace
