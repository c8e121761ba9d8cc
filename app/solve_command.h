// The command line's --solve: deals one board (a shipped level or a layout
// file), optionally plays K random legal moves on it, solves what is left and
// prints one JSON line with the verdict, the faces on the board and the
// solution in layout coordinates.
//   mahjong --solve (--level N | --layout FILE) [--deal D] [--seed S] [--after K]
// Deal D of seed S is the deal the layout checker makes as its deal D (the
// deal's generator seeded S + D - 1); the random moves draw from their own
// generator seeded from the same numbers, so a line repeats exactly.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit status: 0 winnable, 3 dead, 4 unknown, 2 bad input (with the reason on `err`).
int runSolveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
