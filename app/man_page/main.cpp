// Prints mahjong(6) on standard output; the build writes it to mahjong.6.
#include <cstdio>

#include "app/man_page/man_page.h"
#include "app/options.h"

int main() {
  std::fputs(manPageFromUsage(usageText(), MAHJONG_VERSION).c_str(), stdout);
  return 0;
}
