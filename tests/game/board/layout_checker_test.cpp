// Tests of the layout checker's command line: its report lines and exit codes.
#include "game/board/layout_checker.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "board_fixture.h"
#include "support/test_paths.h"

namespace {

// The stream is a temporary, destroyed at the end of its statement, so the text is flushed and the
// file closed before the path goes back to a caller that will open it again.
std::string writeLayout(const std::filesystem::path& dir, const std::string& name, const std::string& xml) {
  const auto path = dir / name;
  std::ofstream(path) << xml;
  return path.string();
}

struct CheckRun {
  int status;
  std::string output;
};

// Runs the command in the test's own process. The arguments go in without a program name, and a
// new stream for each run keeps the lines of one run out of the next one's checks.
CheckRun check(const std::vector<std::string>& args) {
  std::ostringstream out;
  int status = runLayoutCheck(args, out);
  return {status, out.str()};
}

TEST(LayoutCheckCommand, ReportsAndExitCodes) {
  const auto dir = testing_support::freshTempDir("layout-check");
  // A 1 anchors the top left cell of a tile two cells wide and high. The lower layer holds four
  // tiles and the upper one two, shifted by half a tile, which gives the 6 tiles on 8x2 cells of
  // the report.
  const std::string good =
      writeLayout(dir, "good.xml", board_fixture::layoutXml({{"10101010", "00000000"}, {"01010000", "00000000"}}));
  const std::string odd = writeLayout(dir, "odd.xml", board_fixture::layoutXml({{"101010", "000000"}}));
  // One tile exactly on top of another: the lower is covered while the upper lies there, so two
  // free tiles never exist together and every deal has to give up.
  const std::string tower = writeLayout(dir, "tower.xml", board_fixture::layoutXml({{"10", "00"}, {"10", "00"}}));
  const std::string broken = writeLayout(dir, "broken.xml", "<board><width>4</width>");
  const std::string overlap = writeLayout(dir, "overlap.xml", board_fixture::layoutXml({{"0110", "0000"}}));

  CheckRun ok = check({good, "--deals", "20", "--seed", "9"});
  EXPECT_EQ(ok.status, 0) << ok.output;
  EXPECT_EQ(
      ok.output,
      good + ": 6 tiles, 2 layers, 8x2 grid, 20/20 deals, 0 give-ups, 0.00 failed attempts per deal, replays clear\n");

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string expected;  // a part of the output
  };
  // Status 1 stands for bad input or bad arguments, status 2 for readable layouts whose deals gave
  // up.
  const std::vector<Case> cases = {
      {{odd}, 1, "ERROR the tile count 3 is odd"},
      {{broken}, 1, "ERROR the layout is not well-formed XML"},
      {{overlap}, 1, "ERROR the tiles anchored at row 0, column 1 and at row 0, column 2"},
      {{(dir / "missing.xml").string()}, 1, "ERROR cannot open the file"},
      {{tower, "--deals", "3"}, 2, "0/3 deals, 3 give-ups, 31.00 failed attempts per deal"},
      {{tower, odd}, 1, "odd"},  // an unreadable layout outranks give-ups
      {{}, 1, "usage"},
      {{good, "--deals"}, 1, "--deals needs a whole number"},
      {{good, "--deals", "0"}, 1, "--deals needs a whole number"},
      {{good, "--seed", "-1"}, 1, "--seed needs a whole number"},
  };
  for (const Case& c : cases) {
    CheckRun run = check(c.args);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
  }
}

}  // namespace
