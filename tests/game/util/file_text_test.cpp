// Whole-file reading: bytes come back untouched, and a file that cannot be
// opened gives nothing rather than an empty text.
#include "game/util/file_text.h"

#include <fstream>
#include <gtest/gtest.h>

#include "support/test_paths.h"

namespace {

TEST(ReadWholeFile, GivesTheExactBytesAndNothingForAMissingFile) {
  const auto dir = testing_support::freshTempDir("file_text");
  const std::string bytes = std::string("<layout>\r\n\0tail", 15) + "\n";
  {
    std::ofstream out(dir / "level.xml", std::ios::binary);
    out << bytes;
  }
  std::ofstream(dir / "empty.txt", std::ios::binary).close();

  EXPECT_EQ(readWholeFile(dir / "level.xml"), bytes);
  EXPECT_EQ(readWholeFile(dir / "empty.txt"), std::string());
  EXPECT_EQ(readWholeFile(dir / "missing.xml"), std::nullopt);
}

}  // namespace
