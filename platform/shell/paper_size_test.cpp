#include "shell/paper_size.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace shell {
namespace {

TEST(PaperSizeTest, FollowsTheRegionOfLcPaper) {
  struct Case {
    const char* lc_all;
    const char* lc_paper;
    double width, height;
  };
  const Case cases[] = {
      {nullptr, "en_US.UTF-8", 612, 792},        // Letter
      {nullptr, "en_GB.UTF-8", 595.3, 841.9},    // A4
      {nullptr, "de_DE.UTF-8", 595.3, 841.9},
      {nullptr, "C.UTF-8", 612, 792},            // no region: Letter
      {nullptr, "POSIX", 612, 792},
      {nullptr, "xx_NOWHERE.UTF-8", 612, 792},   // a locale the system lacks
      {"en_US.UTF-8", "en_GB.UTF-8", 612, 792},  // LC_ALL wins
  };
  for (const Case& c : cases) {
    if (c.lc_all) setenv("LC_ALL", c.lc_all, 1); else unsetenv("LC_ALL");
    setenv("LC_PAPER", c.lc_paper, 1);
    const PaperSize p = LocalPaperSize();
    EXPECT_DOUBLE_EQ(p.width, c.width) << c.lc_paper;
    EXPECT_DOUBLE_EQ(p.height, c.height) << c.lc_paper;
  }
  unsetenv("LC_ALL");
  unsetenv("LC_PAPER");
}

}  // namespace
}  // namespace shell
