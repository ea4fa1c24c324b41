#include "shell/shell_execute.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// Runs the shell with a stand-in opener that records its arguments.
class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ::testing::TempDir() + "/shellexec" + std::to_string(getpid());
    std::string mk = "mkdir -p " + dir_;
    ASSERT_EQ(std::system(mk.c_str()), 0);
    opener_ = dir_ + "/opener.sh";
    std::ofstream(opener_) << "#!/bin/sh\nprintf '%s|' \"$@\" > " << dir_ << "/args\n"
                           << "[ \"$1\" != fail ]\n";
    chmod(opener_.c_str(), 0755);
    setenv("QV_OPEN_COMMAND", opener_.c_str(), 1);
  }
  void TearDown() override { unsetenv("QV_OPEN_COMMAND"); }

  std::string Args() {
    std::ifstream in(dir_ + "/args");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_, opener_;
};

TEST_F(ShellExecuteTest, PassesTheItemAsOneArgumentWithoutAShell) {
  EXPECT_GT(shell::ShellExecute("open", "http://x/?a=1&b=$(touch /tmp/pwned) c"), 32);
  EXPECT_EQ(Args(), "http://x/?a=1&b=$(touch /tmp/pwned) c|");
}

TEST_F(ShellExecuteTest, ReportsFailures) {
  EXPECT_LE(shell::ShellExecute("open", "fail"), 32);
  EXPECT_LE(shell::ShellExecute("open", "--help"), 32);
  EXPECT_LE(shell::ShellExecute("open", ""), 32);
  setenv("QV_OPEN_COMMAND", "/nonexistent/opener", 1);
  EXPECT_EQ(shell::ShellExecute("open", "http://x/"), shell::kSeErrNoAssoc);
}

}  // namespace
