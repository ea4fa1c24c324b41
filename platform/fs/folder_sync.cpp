// SyncFolder: one fsync of a folder serves every thread that asked for it
// while the previous one ran (a group commit), so that many downloads
// landing in one folder at once do not each wait for a sync of their own.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "fs/atomic_file.h"

namespace files {

namespace {

Status SyncNow(const std::string& dir) {
  const SystemCalls& sys = CurrentSystemCalls();
  const int fd = sys.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return Status::Error(errno, "cannot open folder " + dir + ": " + std::strerror(errno));
  Status s;
  if (sys.fsync(fd) != 0) s = Status::Error(errno, "cannot flush folder " + dir + ": " + std::strerror(errno));
  sys.close(fd);
  return s;
}

// The syncs of one folder: numbered as they start; one runs at a time.
struct FolderSyncs {
  std::condition_variable finished_one;
  uint64_t started = 0;
  uint64_t finished = 0;  // the number of the last finished sync
  bool running = false;
  Status last;            // its outcome
  int callers = 0;        // the entry goes when the last caller leaves
};

std::mutex g_mu;
std::map<std::string, std::unique_ptr<FolderSyncs>> g_folders;

}  // namespace

Status SyncFolder(const std::string& dir) {
  std::unique_lock lock(g_mu);
  std::unique_ptr<FolderSyncs>& slot = g_folders[dir];
  if (!slot) slot = std::make_unique<FolderSyncs>();
  FolderSyncs& f = *slot;
  ++f.callers;
  // A sync running now may have read the folder before this caller's
  // change: only the next one to start is sure to hold it.
  const uint64_t needed = f.started + 1;
  while (f.finished < needed) {
    if (f.running) {
      f.finished_one.wait(lock);
      continue;
    }
    f.running = true;
    const uint64_t number = ++f.started;
    lock.unlock();
    Status s = SyncNow(dir);
    lock.lock();
    f.running = false;
    f.finished = number;
    f.last = std::move(s);
    f.finished_one.notify_all();
  }
  Status result = f.last;
  if (--f.callers == 0) g_folders.erase(dir);
  return result;
}

}  // namespace files
