// The man page mahjong(6), written from the usage text that --help prints, so the two
// never disagree. Owned by the app; the build runs it once to write mahjong.6.
#pragma once

#include <string>

// The roff source of the man page for `usage` (the text usageText() returns):
// every option line of it becomes one tagged paragraph, in the same order.
std::string manPageFromUsage(const std::string& usage, const std::string& version);
