#include "shell/guid.h"

#include <gtest/gtest.h>

TEST(ShellGuidTest, MakesDistinctVersion4Identifiers) {
  qv::Guid a, b;
  ASSERT_TRUE(shell::CoCreateGuid(&a));
  ASSERT_TRUE(shell::CoCreateGuid(&b));
  EXPECT_NE(a, b);
  EXPECT_EQ(a.data3 >> 12, 4);           // version
  EXPECT_EQ(a.data4[0] & 0xC0, 0x80);    // RFC 4122 variant
}
