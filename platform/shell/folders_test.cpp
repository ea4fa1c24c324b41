#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "shell/environment.h"
#include "shell/folders.h"
#include "testing/process.h"

namespace shell {
namespace {

class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = getenv(name)) saved_ = v, had_ = true;
  }
  ~EnvGuard() {
    if (had_)
      setenv(name_, saved_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

TEST(FoldersTest, LocalAppDataFollowsXdgAndIsCreated) {
  EnvGuard data("XDG_DATA_HOME"), home("HOME");
  const std::string base = testing_support::MakeTempDir("folders");

  setenv("XDG_DATA_HOME", (base + "/data/deep/").c_str(), 1);
  EXPECT_EQ(LocalAppDataFolder(false), base + "/data/deep");
  struct stat st;
  EXPECT_NE(stat((base + "/data").c_str(), &st), 0);  // not made without asking
  EXPECT_EQ(LocalAppDataFolder(true), base + "/data/deep");
  ASSERT_EQ(stat((base + "/data/deep").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
  setenv("XDG_DATA_HOME", "relative/data", 1);
  setenv("HOME", base.c_str(), 1);
  EXPECT_EQ(LocalAppDataFolder(true), base + "/.local/share");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(LocalAppDataFolder(false), base + "/.local/share");

  // A folder that cannot be made is no folder.
  testing_support::WriteFile(base + "/file", "x");
  setenv("XDG_DATA_HOME", (base + "/file/sub").c_str(), 1);
  EXPECT_EQ(LocalAppDataFolder(true), std::nullopt);
}

TEST(EnvironmentTest, ExpandsKnownReferencesOnly) {
  EnvGuard a("QV_TEST_A"), b("QV_TEST_B");
  setenv("QV_TEST_A", "alpha", 1);
  setenv("QV_TEST_B", "", 1);
  unsetenv("QV_TEST_NONE");
  struct Case {
    const char* in;
    const char* want;
  };
  const Case cases[] = {
      {"%QV_TEST_A%\\x", "alpha\\x"},
      {"a%QV_TEST_A%b%QV_TEST_A%c", "aalphabalphac"},
      {"%QV_TEST_B%.", "."},
      {"%QV_TEST_NONE%\\x", "%QV_TEST_NONE%\\x"},
      {"%QV_TEST_NONE%%QV_TEST_A%", "%QV_TEST_NONE%alpha"},
      {"100%", "100%"},
      {"%%", "%%"},
      {"50% of %QV_TEST_A%", "50% of %QV_TEST_A%"},  // "% of %" is read as a name
      {"no references", "no references"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandEnvironmentStrings(c.in), c.want) << c.in;
}

}  // namespace
}  // namespace shell
