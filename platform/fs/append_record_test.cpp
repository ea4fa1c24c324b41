#include "fs/append_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "gtest/gtest.h"
#include "testing/process.h"

namespace files {
namespace {

using testing_support::MakeTempDir;
using testing_support::ReadFile;

TEST(AppendRecordTest, AppendsRecordsInOrderAndCreatesTheFile) {
  const std::string path = MakeTempDir("fs_append") + "/run.log";
  ASSERT_TRUE(AppendRecord(path, "\"one\"\r\n").ok());
  ASSERT_TRUE(AppendRecord(path, "\"two\"\r\n").ok());
  EXPECT_EQ(ReadFile(path), "\"one\"\r\n\"two\"\r\n");
}

TEST(AppendRecordTest, FailuresNameTheFileAndTheReason) {
  const std::string dir = MakeTempDir("fs_append_fail");
  Status s = AppendRecord(dir + "/missing/run.log", "x\r\n");
  EXPECT_EQ(s.error(), ENOENT);
  EXPECT_NE(s.detail().find("missing/run.log"), std::string::npos) << s.detail();
  s = AppendRecord(dir, "x\r\n");  // a folder
  EXPECT_EQ(s.error(), EISDIR);
}

// A disk that takes only part of a record.
ssize_t HalfWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size / 2); }
ssize_t FullDisk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST(AppendRecordTest, ARecordIsWholeOrAbsent) {
  const std::string path = MakeTempDir("fs_append_short") + "/run.log";
  ASSERT_TRUE(AppendRecord(path, "\"kept\"\r\n").ok());
  for (auto write : {HalfWrite, FullDisk}) {
    SystemCalls calls = CurrentSystemCalls();
    calls.write = write;
    const SystemCalls* previous = SetSystemCallsForTesting(&calls);
    const Status s = AppendRecord(path, "\"a record the disk cuts short\"\r\n");
    SetSystemCallsForTesting(previous);
    EXPECT_EQ(s.error(), ENOSPC);
    EXPECT_EQ(ReadFile(path), "\"kept\"\r\n");
  }
}

}  // namespace
}  // namespace files
