// URL opener: which links are accepted, and that the URL reaches the program
// as one untouched argument with no shell in between.
#include "engine/url_opener.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "support/test_paths.h"

namespace fs = std::filesystem;

// Links are judged by scheme and shape alone; nothing is opened here.
TEST(UrlOpener, AcceptsOnlyWebAndMailLinks) {
  // The upper-case link shows that the scheme is compared without regard to case.
  for (const char* url : {"https://example.com/privacy", "http://example.com", "HTTPS://EXAMPLE.COM/x?a=1&b=2",
                          "mailto:player@example.com"})
    EXPECT_TRUE(engine::isOpenableUrl(url)) << url;
  // Refused for different reasons: another scheme, a leading dash that a program could read as an
  // option, a missing host or address, and a space or line break inside the link.
  for (const char* url :
       {"", "file:///etc/passwd", "javascript:alert(1)", "-h", "--help https://x", "http://", "https:///path",
        "mailto:", "market://details?id=x", "https://a b", "https://x\n", "ftp://example.com"})
    EXPECT_FALSE(engine::isOpenableUrl(url)) << url;
}

// A mail link may fill in the subject and body only: attach, cc and the other
// header fields would let a link send a file or mail someone else.
TEST(UrlOpener, MailLinksCarryOnlyASubjectAndABody) {
  // Field names match in any case, and a question mark with nothing after it is accepted.
  for (const char* url : {"mailto:player@example.com?subject=Hello", "mailto:a@example.com?subject=Hi&body=Two%20words",
                          "mailto:a@example.com?SUBJECT=x&Body=y", "mailto:a@example.com?"})
    EXPECT_TRUE(engine::isOpenableUrl(url)) << url;
  // Fields are checked beyond the first, so a permitted subject does not cover for what follows
  // it. %61 is an encoded "a", so encoding a name does not get it through, and neither does an
  // empty name or a missing address.
  for (const char* url :
       {"mailto:a@example.com?attach=/etc/passwd", "mailto:a@example.com?subject=x&attach=~/.ssh/id_rsa",
        "mailto:a@example.com?%61ttach=/etc/passwd", "mailto:a@example.com?cc=b@example.com",
        "mailto:a@example.com?bcc=b@example.com", "mailto:a@example.com?to=b@example.com",
        "mailto:a@example.com?attachment=x", "mailto:?subject=x", "mailto:a@example.com?body=x&=y"})
    EXPECT_FALSE(engine::isOpenableUrl(url)) << url;
}

TEST(UrlOpener, RecordingFakeStandsInForTheSystemOpener) {
  engine::RecordingUrlOpener fake;
  // The opener is global and refers to this local object, so it has to be reset before the test
  // returns.
  engine::setUrlOpener(&fake);
  EXPECT_TRUE(engine::urlOpener().open("https://example.com/rate"));
  // The fake applies a check of its own and records refusals apart from opened links.
  EXPECT_FALSE(engine::urlOpener().open("file:///x"));
  engine::setUrlOpener(nullptr);
  EXPECT_EQ(fake.opened, std::vector<std::string>{"https://example.com/rate"});
  EXPECT_EQ(fake.refused, std::vector<std::string>{"file:///x"});
  EXPECT_NE(&engine::urlOpener(), &fake);
}

TEST(UrlOpener, PassesTheUrlAsOneArgumentWithoutAShell) {
  auto dir = testing_support::freshTempDir("url-opener");
  const fs::path program = dir / "fake-open";
  const fs::path record = dir / "args.txt";
  {
    // The enclosing block closes the stream before the program is started. Linux refuses to
    // execute a file that is still open for writing.
    std::ofstream script(program);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".part'\n"
           << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
  }
  ::chmod(program.c_str(), 0755);

  // Characters a shell would act on, all legal in a URL.
  const std::string url = "https://example.com/a?b=1&c=$(touch%20pwned);d=`id`|e>f";
  engine::SystemUrlOpener opener(program.string());
  ASSERT_TRUE(opener.open(url));

  // The program runs as a separate process, so its record may appear after open has returned; the
  // deadline keeps a failed start from hanging the test.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  // A count of 1 shows that the link was not split, and the second line that no character was
  // changed.
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));

  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  // A program that cannot be started must be reported as a failure, even for an acceptable link.
  EXPECT_FALSE(engine::SystemUrlOpener((dir / "no-such-program").string()).open("https://example.com"));
}
