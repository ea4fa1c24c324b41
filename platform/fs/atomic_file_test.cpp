#include "fs/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "testing/process.h"

namespace files {
namespace {

using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(AtomicFileTest, CreatesAndReplacesWholeFiles) {
  const std::string dir = MakeTempDir("fs_create");
  const std::string path = dir + "/report.docx";
  ASSERT_TRUE(WriteWhole(path, "first").ok());
  EXPECT_EQ(ReadFile(path), "first");
  ASSERT_TRUE(WriteWhole(path, std::string(1 << 20, 'x')).ok());
  EXPECT_EQ(ReadFile(path).size(), 1u << 20);
  EXPECT_THAT(Entries(dir), testing::ElementsAre("report.docx"));
}

TEST(AtomicFileTest, ReplacedFileKeepsItsModeAndNewOnesFollowTheUmask) {
  const std::string dir = MakeTempDir("fs_mode");
  const std::string private_file = dir + "/hkcu.reg";
  WriteFile(private_file, "old");
  chmod(private_file.c_str(), 0600);
  ASSERT_TRUE(WriteWhole(private_file, "new").ok());
  EXPECT_EQ(ModeOf(private_file), 0600u);

  const mode_t old_mask = umask(027);
  const Status s = WriteWhole(dir + "/fresh", "x");
  umask(old_mask);
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(ModeOf(dir + "/fresh"), 0640u);
}

TEST(AtomicFileTest, StreamsAppendsAndPatchesAHeader) {
  const std::string dir = MakeTempDir("fs_stream");
  AtomicFile file;
  ASSERT_TRUE(file.Open(dir + "/data.sav").ok());
  ASSERT_TRUE(file.Write("count=????;").ok());
  ASSERT_TRUE(file.Write("rows").ok());
  ASSERT_TRUE(file.WriteAt(6, "0042", 4).ok());
  EXPECT_EQ(file.size(), 15u);
  EXPECT_FALSE(std::filesystem::exists(dir + "/data.sav")) << "visible before Commit";
  ASSERT_TRUE(file.Commit().ok());
  EXPECT_EQ(ReadFile(dir + "/data.sav"), "count=0042;rows");
}

TEST(AtomicFileTest, AbandonedFileLeavesTheTargetAndNoTemporaryFile) {
  const std::string dir = MakeTempDir("fs_abandon");
  WriteFile(dir + "/keep.txt", "original");
  {
    AtomicFile file;
    ASSERT_TRUE(file.Open(dir + "/keep.txt").ok());
    ASSERT_TRUE(file.Write("half").ok());
  }  // destroyed without Commit
  EXPECT_EQ(ReadFile(dir + "/keep.txt"), "original");
  EXPECT_THAT(Entries(dir), testing::ElementsAre("keep.txt"));
}

TEST(AtomicFileTest, RefusesTargetsThatCannotBeWritten) {
  const std::string dir = MakeTempDir("fs_refuse");
  std::filesystem::create_directory(dir + "/sub");
  struct Case {
    std::string target;
    int error;
  } cases[] = {
      {"", EISDIR},
      {dir + "/", EISDIR},
      {dir + "/sub", EISDIR},
      {dir + "/..", EISDIR},
      {dir + "/missing/file", ENOENT},
  };
  for (const Case& c : cases) {
    AtomicFile file;
    const Status s = file.Open(c.target);
    EXPECT_EQ(s.error(), c.error) << "'" << c.target << "': " << s.detail();
    EXPECT_FALSE(file.is_open());
  }
  EXPECT_THAT(Entries(dir), testing::ElementsAre("sub"));
}

// System calls that fail on demand, the way a full or broken disk does.
struct Faults {
  int write_calls_before_failure = -1;  // -1: never fail
  int write_errno = ENOSPC;
  bool short_writes = false;  // each write takes at most 3 bytes
  int fsync_errno = 0;
  int rename_errno = 0;
};
Faults g_faults;

ssize_t FaultyWrite(int fd, const void* data, size_t size) {
  if (g_faults.write_calls_before_failure == 0) {
    errno = g_faults.write_errno;
    return -1;
  }
  if (g_faults.write_calls_before_failure > 0) --g_faults.write_calls_before_failure;
  return ::write(fd, data, g_faults.short_writes && size > 3 ? 3 : size);
}
int FaultyFsync(int fd) {
  if (g_faults.fsync_errno) {
    errno = g_faults.fsync_errno;
    return -1;
  }
  return ::fsync(fd);
}
int FaultyRename(const char* from, const char* to) {
  if (g_faults.rename_errno) {
    errno = g_faults.rename_errno;
    return -1;
  }
  return ::rename(from, to);
}

class InjectedFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    g_faults = Faults();
    calls_ = CurrentSystemCalls();
    calls_.write = FaultyWrite;
    calls_.fsync = FaultyFsync;
    calls_.rename = FaultyRename;
    previous_ = SetSystemCallsForTesting(&calls_);
  }
  void TearDown() override { SetSystemCallsForTesting(previous_); }

  SystemCalls calls_{};
  const SystemCalls* previous_ = nullptr;
};

TEST_F(InjectedFaultTest, ShortWritesAreCompleted) {
  const std::string dir = MakeTempDir("fs_short");
  g_faults.short_writes = true;
  ASSERT_TRUE(WriteWhole(dir + "/f", "a longer piece of text").ok());
  EXPECT_EQ(ReadFile(dir + "/f"), "a longer piece of text");
}

TEST_F(InjectedFaultTest, EveryFailureLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* name;
    Faults faults;
    int error;
  } cases[] = {
      {"disk full on the first write", {0, ENOSPC}, ENOSPC},
      {"I/O error on a later write", {2, EIO}, EIO},
      {"flush fails", {-1, 0, false, EIO}, EIO},
      {"rename refused", {-1, 0, false, 0, EACCES}, EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = MakeTempDir("fs_fault");
    WriteFile(dir + "/target", "old contents");
    g_faults = c.faults;
    AtomicFile file;
    ASSERT_TRUE(file.Open(dir + "/target").ok());
    Status s;
    for (int i = 0; i < 4 && s.ok(); ++i) s = file.Write("chunk ");
    if (s.ok()) s = file.Commit();
    EXPECT_EQ(s.error(), c.error) << s.detail();
    EXPECT_THAT(s.detail(), testing::HasSubstr(dir + "/target"));
    // A failed file stays failed, and Commit reports the first failure.
    EXPECT_EQ(file.Write("more").error(), c.error);
    EXPECT_EQ(file.Commit().error(), c.error);
    g_faults = Faults();
    EXPECT_EQ(ReadFile(dir + "/target"), "old contents");
    EXPECT_THAT(Entries(dir), testing::ElementsAre("target"));
  }
}

}  // namespace
}  // namespace files
