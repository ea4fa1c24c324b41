#include "qv/text.h"

#include <gtest/gtest.h>

namespace qv::text {
namespace {

TEST(TextTest, CountsCodePoints) {
  EXPECT_EQ(Length(""), 0u);
  EXPECT_EQ(Length("Zoë"), 3u);
  EXPECT_EQ(Length("日本語"), 3u);
  EXPECT_EQ(Length("\xF0\x9F\x98\x80"), 1u);  // one emoji, four bytes
  EXPECT_EQ(Length("a\xFF" "b"), 3u);          // an invalid byte counts once
  EXPECT_EQ(Left("Zoëlle", 3), "Zoë");
  EXPECT_EQ(Left("ab", 5), "ab");
}

TEST(TextTest, RoundTripsUtf32) {
  const std::string s = "Ação \xF0\x9F\x98\x80";
  EXPECT_EQ(ToUtf8(ToUtf32(s)), s);
  EXPECT_EQ(ToUtf32("\xC0\x80"), U"\uFFFD\uFFFD");  // overlong NUL is invalid
}

TEST(TextTest, AsciiCase) {
  EXPECT_TRUE(AsciiEqualsIgnoreCase("qvHTTP", "QVhttp"));
  EXPECT_FALSE(AsciiEqualsIgnoreCase("é", "É"));
  EXPECT_EQ(AsciiUpper("a.wsr"), "A.WSR");
}

}  // namespace
}  // namespace qv::text
