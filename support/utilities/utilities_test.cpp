#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "qv/dispatch.h"
#include "qv/text.h"
#include "utilities/crypt.h"
#include "utilities/guid_generator.h"
#include "utilities/web.h"

namespace qvhelper {
namespace {

TEST(GuidTest, GeneratesDistinct32DigitUpperCaseHex) {
  GuidGenerator g;
  const std::string a = g.Generate(), b = g.Generate();
  EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{32}"))) << a;
  EXPECT_NE(a, b);
}

TEST(CryptTest, CombinesWithTheNextKeyCharacter) {
  struct Case {
    std::string input, key, want;
  };
  const Case cases[] = {
      {"abc", "", "abc"},                                 // empty key: unchanged
      {"", "key", ""},                                    // empty input
      {"A", "xB", std::string(1, 'A' ^ 'B')},             // first char uses key char 2
      {"BB", "B", std::string(2, '\0')},                  // equal chars give NUL, kept
      {"abc", "k", std::string{'a' ^ 'k', 'b' ^ 'k', 'c' ^ 'k'}},
      {"xyz", "ab", std::string{'x' ^ 'b', 'y' ^ 'a', 'z' ^ 'b'}},  // every m-th uses key char 1
  };
  for (const Case& c : cases) EXPECT_EQ(Crypt::Apply(c.input, c.key), c.want) << c.input;
}

TEST(CryptTest, UsesWindows1252Codes) {
  // "é" is 0xE9 and "€" is 0x80 in Windows-1252: 0xE9 ^ 0x80 = 0x69 "i".
  EXPECT_EQ(Crypt::Apply("é", "€"), "i");
  // 0xE9 ^ 0x01 = 0xE8 "è"; a character outside the code page counts as "?".
  EXPECT_EQ(Crypt::Apply("é", "\x01"), "è");
  EXPECT_EQ(Crypt::Apply("日", "\x01"), std::string(1, '?' ^ 1));
}

TEST(CryptTest, RoundTripsAndKeepsLength) {
  Crypt c;
  for (const std::string s : {"Hello, World", "Zoë & Ærø", "key", "\x01\x02 €‰"}) {
    for (const std::string key : {"k", "secret", "Schlüssel"}) {
      const std::string enc = c.EnCrypt(s, key).ToString();
      EXPECT_EQ(qv::text::Length(enc), qv::text::Length(s));
      EXPECT_EQ(c.DeCrypt(enc, key).ToString(), s);
    }
  }
  EXPECT_EQ(c.EnCrypt("x", "k").type(), qv::VarType::kString);
}

TEST(WebTest, OpensThroughTheDesktopOpener) {
  const std::string dir = ::testing::TempDir();
  const std::string ok = dir + "/open_ok.sh", bad = dir + "/open_bad.sh";
  std::ofstream(ok) << "#!/bin/sh\nexit 0\n";
  std::ofstream(bad) << "#!/bin/sh\nexit 4\n";
  chmod(ok.c_str(), 0755);
  chmod(bad.c_str(), 0755);
  Web web;
  setenv("QV_OPEN_COMMAND", ok.c_str(), 1);
  EXPECT_EQ(web.OpenBrowser("https://example.org/"), qv::True);
  setenv("QV_OPEN_COMMAND", bad.c_str(), 1);
  EXPECT_EQ(web.OpenBrowser("https://example.org/"), qv::False);
  setenv("QV_OPEN_COMMAND", "/no/such/opener", 1);
  EXPECT_EQ(web.OpenBrowser("https://example.org/"), qv::False);
  unsetenv("QV_OPEN_COMMAND");
}

}  // namespace
}  // namespace qvhelper
