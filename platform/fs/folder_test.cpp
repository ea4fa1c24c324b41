// SyncFolder shared between threads, and RenameNoReplace.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fs/atomic_file.h"
#include "fs/rename_no_replace.h"
#include "gtest/gtest.h"
#include "testing/process.h"

namespace files {
namespace {

using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Folder syncs that take a while and note when they start and end, on one
// clock shared with the callers: a counter, so that no two moments tie.
std::atomic<uint64_t> g_clock{0};
std::mutex g_syncs_mu;
std::vector<std::pair<uint64_t, uint64_t>> g_syncs;
std::atomic<int> g_fail_folder_syncs{0};

int SlowFolderFsync(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return ::fsync(fd);
  const uint64_t start = ++g_clock;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const uint64_t end = ++g_clock;
  {
    std::lock_guard lock(g_syncs_mu);
    g_syncs.emplace_back(start, end);
  }
  if (g_fail_folder_syncs > 0) {
    --g_fail_folder_syncs;
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

class FolderSyncTest : public testing::Test {
 protected:
  void SetUp() override {
    g_syncs.clear();
    calls_ = CurrentSystemCalls();
    calls_.fsync = SlowFolderFsync;
    previous_ = SetSystemCallsForTesting(&calls_);
  }
  void TearDown() override { SetSystemCallsForTesting(previous_); }

  SystemCalls calls_{};
  const SystemCalls* previous_ = nullptr;
};

TEST_F(FolderSyncTest, CallersShareSyncsThatStartAfterTheirCall) {
  const std::string dir = MakeTempDir("fs_group");
  constexpr int kThreads = 8, kCalls = 30;
  std::vector<std::pair<uint64_t, uint64_t>> calls(kThreads * kCalls);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        const uint64_t start = ++g_clock;
        EXPECT_TRUE(SyncFolder(dir).ok());
        calls[t * kCalls + i] = {start, ++g_clock};
      }
    });
  }
  for (auto& t : threads) t.join();
  // Every call returned after a whole sync that began after the call did.
  for (const auto& [start, end] : calls) {
    bool covered = false;
    for (const auto& [sync_start, sync_end] : g_syncs)
      covered = covered || (sync_start > start && sync_end < end);
    EXPECT_TRUE(covered) << "call " << start << "-" << end;
  }
  // ... and far fewer syncs ran than there were calls.
  EXPECT_LT(g_syncs.size(), calls.size() / 2) << g_syncs.size();
}

TEST_F(FolderSyncTest, AFailedSyncReachesItsCallersAndTheNextOneStartsAfresh) {
  const std::string dir = MakeTempDir("fs_group_fail");
  g_fail_folder_syncs = 1;
  const Status failed = SyncFolder(dir);
  EXPECT_EQ(failed.error(), EIO);
  EXPECT_NE(failed.detail().find("cannot flush folder " + dir), std::string::npos) << failed.detail();
  EXPECT_TRUE(SyncFolder(dir).ok());
  EXPECT_EQ(SyncFolder(dir + "/missing").error(), ENOENT);
}

TEST(RenameNoReplaceTest, MovesOnlyToAFreeName) {
  const std::string dir = MakeTempDir("fs_noreplace");
  WriteFile(dir + "/a.tmp", "new");
  WriteFile(dir + "/taken", "old");
  const Status refused = RenameNoReplace(dir + "/a.tmp", dir + "/taken");
  EXPECT_EQ(refused.error(), EEXIST);
  EXPECT_EQ(ReadFile(dir + "/taken"), "old");
  EXPECT_EQ(ReadFile(dir + "/a.tmp"), "new");
  ASSERT_TRUE(RenameNoReplace(dir + "/a.tmp", dir + "/free").ok());
  EXPECT_EQ(ReadFile(dir + "/free"), "new");
  EXPECT_NE(access((dir + "/a.tmp").c_str(), F_OK), 0);
  EXPECT_EQ(RenameNoReplace(dir + "/a.tmp", dir + "/other").error(), ENOENT);
}

TEST(RenameNoReplaceTest, OfManyRacingForOneNameExactlyOneWins) {
  const std::string dir = MakeTempDir("fs_noreplace_race");
  constexpr int kRacers = 8;
  for (int round = 0; round < 20; ++round) {
    const std::string target = dir + "/R" + std::to_string(round) + ".WSR";
    std::vector<Status> results(kRacers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kRacers; ++i) WriteFile(dir + "/in" + std::to_string(i), std::to_string(i));
    std::atomic<bool> go{false};
    for (int i = 0; i < kRacers; ++i) {
      threads.emplace_back([&, i] {
        while (!go) std::this_thread::yield();
        results[i] = RenameNoReplace(dir + "/in" + std::to_string(i), target);
      });
    }
    go = true;
    for (auto& t : threads) t.join();
    int winner = -1;
    for (int i = 0; i < kRacers; ++i) {
      if (results[i].ok()) {
        EXPECT_EQ(winner, -1) << "two winners";
        winner = i;
      } else {
        EXPECT_EQ(results[i].error(), EEXIST);
        unlink((dir + "/in" + std::to_string(i)).c_str());
      }
    }
    ASSERT_NE(winner, -1);
    EXPECT_EQ(ReadFile(target), std::to_string(winner));
  }
}

}  // namespace
}  // namespace files
