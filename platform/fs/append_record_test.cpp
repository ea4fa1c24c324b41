#include "fs/append_record.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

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

// What a writer killed in the middle of its record leaves, and what the
// next record makes of it.
TEST(AppendRecordTest, TheNextRecordRemovesTheRestOfAKilledWritersRecord) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::string megabyte(1 << 20, 'x');
  const Case cases[] = {
      {"cut record", "\"one\"\r\n\"a record cut sh", "\"one\"\r\n\"next\"\r\n"},
      {"cut at the line end", "\"one\"\r\n\"two\"\r", "\"one\"\r\n\"next\"\r\n"},
      {"whole", "\"one\"\r\n", "\"one\"\r\n\"next\"\r\n"},
      // No line end in the last megabyte: someone else's text, kept.
      {"foreign text", "a\n" + megabyte, "a\n" + megabyte + "\r\n\"next\"\r\n"},
      {"one foreign line", "notes", "notes\r\n\"next\"\r\n"},
  };
  const std::string path = MakeTempDir("fs_append_cut") + "/run.log";
  for (const Case& c : cases) {
    testing_support::WriteFile(path, c.before);
    ASSERT_TRUE(AppendRecord(path, "\"next\"\r\n").ok()) << c.name;
    EXPECT_TRUE(ReadFile(path) == c.after) << c.name;
  }
}

// Writers in several processes at once: every record whole, none lost.
TEST(AppendRecordTest, RecordsOfSeveralProcessesNeverMix) {
  const std::string path = MakeTempDir("fs_append_many") + "/run.log";
  constexpr int kWriters = 4, kRecords = 500;
  const std::string filler(5000, 'r');  // records that cross pages
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0; i < kRecords; ++i)
        if (!AppendRecord(path, std::to_string(w) + filler + "\r\n").ok()) _exit(1);
      _exit(0);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string text = ReadFile(path);
  int lines = 0;
  for (size_t at = 0; at < text.size(); ++lines) {
    const size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(end - at, filler.size() + 2) << "line " << lines;
    at = end + 1;
  }
  EXPECT_EQ(lines, kWriters * kRecords);
}

}  // namespace
}  // namespace files
