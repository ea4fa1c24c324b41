// qv collect over FTP: several qvsocket.qvFTP objects, each with a control
// connection and a thread of its own, share the files of one listing.
//
// The class numbers the files of its own listing and cannot tell their
// names, so every object lists the directory, and the host lists it too
// (through the transfer layer) at the same moment to learn the names and
// sizes it shows. The lists come from the same directory in the server's
// order; they are used together only when their counts agree (a response
// arriving between two listings shows as a different count, and the
// directory is listed again). File number i then means the same file to
// every object, and each number is handed out once.
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "collect.h"
#include "fs/atomic_file.h"
#include "net/ftp.h"
#include "net/trace.h"
#include "qv/component.h"
#include "qv/text.h"
#include "qvsocket/qvftp.h"

namespace qvhost {

namespace {

constexpr int kListingRounds = 3;
// Failures in a row after which the run checks that the server still
// answers: once it is gone, each further file would wait for a connection
// that does not come. (Failures alone prove nothing: another collector at
// work on the same directory takes files from under this one.)
constexpr int kFailuresInARow = 10;

std::string ConnectError(const FtpCollection& job) {
  return "cannot connect to FTP server " + job.server + " port " + std::to_string(job.port) +
         " or log in as " + job.user;
}

std::string ListError(const FtpCollection& job) {
  return "cannot list the response directory '" + job.directory + "' on " + job.server;
}

// A collector holds its folder shared (flock on the folder itself) for the
// whole run. A run that finds no other holder first removes what killed
// runs left behind: qvFTP's private download names, and the temporary
// files of downloads and space checks cut short. No other collector can be
// writing them then.
class FolderClaim {
 public:
  explicit FolderClaim(const std::string& folder) {
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) RemoveLeftovers();
    // Turning the lock into a shared one may let another run take it whole
    // for a moment: this run has written nothing yet, so that is harmless.
    flock(fd_, LOCK_SH);
  }
  ~FolderClaim() {
    if (fd_ >= 0) close(fd_);
  }
  FolderClaim(const FolderClaim&) = delete;
  FolderClaim& operator=(const FolderClaim&) = delete;

 private:
  static bool Leftover(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return false;
    const std::string upper = qv::text::AsciiUpper(name);
    return upper.find(".INCOMING") != std::string::npos ||
           upper.rfind("..QV-COLLECT-SPACE-CHECK.", 0) == 0 ||
           (upper.find(".WSR.") != std::string::npos && upper.size() > 4 &&
            upper.compare(upper.size() - 4, 4, ".TMP") == 0);
  }

  void RemoveLeftovers() {
    const int dup_fd = dup(fd_);
    if (dup_fd < 0) return;
    DIR* dir = fdopendir(dup_fd);
    if (!dir) {
      close(dup_fd);
      return;
    }
    while (dirent* e = readdir(dir)) {
      if (Leftover(e->d_name)) unlinkat(fd_, e->d_name, 0);
    }
    closedir(dir);
  }

  int fd_ = -1;
};

// Why the folder cannot take a file of `size` bytes (a full disk, a quota,
// a size limit, a folder gone or made read-only), or "" when it can. Called
// after a failed fetch, to tell a local problem, which ends the run, from
// one of that file or of the server.
std::string FolderProblem(const std::string& folder, int64_t size) {
  files::AtomicFile probe;
  files::Status s = probe.Open(folder + "/.qv-collect-space-check");
  const int64_t probe_size = std::clamp<int64_t>(size, 4096, 1 << 20);
  if (s.ok()) s = probe.Write(std::string(static_cast<size_t>(probe_size), '\0'));
  probe.Abandon();
  if (!s.ok()) return std::strerror(s.error());
  struct statvfs st {};
  if (statvfs(folder.c_str(), &st) == 0) {
    // The superuser may use the blocks kept in reserve.
    const bool root = geteuid() == 0;
    const uint64_t free_bytes = (root ? st.f_bfree : st.f_bavail) * st.f_frsize;
    if (size > 0 && free_bytes < static_cast<uint64_t>(size)) return std::strerror(ENOSPC);
    if (st.f_files > 0 && (root ? st.f_ffree : st.f_favail) == 0) return std::strerror(ENOSPC);
  }
  return "";
}

// True when the server takes a new connection and login.
bool ServerAnswers(const FtpCollection& job) {
  const int32_t handle = net::FtpConnect(job.server, job.port, job.user, job.password, job.timeout, 0);
  if (handle == net::kFtpError) return false;
  net::FtpDisconnect(handle);
  return true;
}

// What most likely happened to a file whose GetWSRFile failed.
std::string WhyFailed(const std::string& folder, const ResponseFile& file) {
  if (!qvsocket::StaysInFolder(file.name)) return "refused: the name would leave the folder";
  struct stat st {};
  const std::string local = folder + "/" + qv::text::AsciiUpper(file.name);
  if (file.size >= 0 && stat(local.c_str(), &st) == 0 && st.st_size == file.size)
    return "fetched, but the server did not delete it";
  return "not fetched";
}

class FtpRun {
 public:
  FtpRun(const FtpCollection& job, CollectObserver& observer) : job_(job), observer_(observer) {}

  CollectResult Go() {
    FolderClaim claim(job_.folder);
    const int n = std::clamp(job_.connections, 1, kMaxConnections);
    workers_.resize(static_cast<size_t>(n));
    // Created here, used only by their threads from then on.
    for (Worker& w : workers_) w.ftp = qv::CreateObject<qvsocket::_qvFTP>("qvsocket.qvFTP");
    if (!job_.trace.empty()) workers_[0].ftp->EnableTrace(qv::Variant(job_.trace));
    std::vector<std::thread> threads;
    for (Worker& w : workers_) threads.emplace_back([this, &w] { WorkerMain(w); });

    std::optional<std::vector<ResponseFile>> listing;
    for (int round = 1; round <= kListingRounds; ++round) {
      listing = ListRound();
      if (!listing || AllAgree(listing->size())) break;
    }
    Plan(std::move(listing));
    // The listings' entries are gone now; give their memory back (glibc
    // keeps what each thread's arena freed), so that a directory of 100,000
    // names does not keep the run large.
    malloc_trim(0);
    {
      std::lock_guard lock(mu_);
      fetch_ = true;
    }
    changed_.notify_all();
    for (auto& t : threads) t.join();
    workers_.clear();  // released here, after their threads are done
    return result_;
  }

 private:
  struct Worker {
    std::shared_ptr<qvsocket::_qvFTP> ftp;
    int32_t handle = -1;
    int32_t count = -1;  // of its last listing; -1 when it could not list
    bool chosen = false;
  };

  // Every worker lists the directory while the host does; returns the
  // host's listing once all have answered.
  std::optional<std::vector<ResponseFile>> ListRound() {
    {
      std::lock_guard lock(mu_);
      ++round_;
      answered_ = 0;
    }
    changed_.notify_all();
    std::string error;
    auto listing = ListFtp(job_, &error);
    std::unique_lock lock(mu_);
    changed_.wait(lock, [&] { return answered_ == static_cast<int>(workers_.size()); });
    return listing;
  }

  bool AllAgree(size_t count) const {
    for (const Worker& w : workers_)
      if (w.count >= 0 && static_cast<size_t>(w.count) != count) return false;
    return true;
  }

  // Chooses the workers whose list matches the names, or, when the host
  // could not list or never agreed with them, those agreeing with the first
  // that listed (files are then known by number only).
  void Plan(std::optional<std::vector<ResponseFile>> listing) {
    int connected = 0, listed = 0;
    int32_t reference = -1;
    for (const Worker& w : workers_) {
      connected += w.handle != -1;
      listed += w.count >= 0;
    }
    if (connected == 0) {
      result_.stopped = ConnectError(job_);
      return;
    }
    if (listed == 0) {
      result_.stopped = ListError(job_);
      return;
    }
    if (listing)
      for (const Worker& w : workers_)
        if (w.count >= 0 && static_cast<size_t>(w.count) == listing->size()) reference = w.count;
    if (reference < 0)
      for (const Worker& w : workers_)
        if (reference < 0 && w.count >= 0) reference = w.count;
    int chosen = 0;
    for (Worker& w : workers_) chosen += (w.chosen = w.count == reference);
    if (listing && listing->size() == static_cast<size_t>(reference)) {
      files_ = std::move(*listing);
    } else {
      for (int32_t i = 1; i <= reference; ++i) files_.push_back({"response " + std::to_string(i), -1});
    }
    if (chosen < static_cast<int>(workers_.size()))
      observer_.Note("using " + std::to_string(chosen) + " of " + std::to_string(workers_.size()) +
                     " connections (" +
                     (connected < static_cast<int>(workers_.size()) ? "the server refused some"
                                                                    : "the listings differed") +
                     ")");
    result_.listed = reference;
    int64_t bytes = 0;
    for (const ResponseFile& f : files_) bytes += std::max<int64_t>(f.size, 0);
    observer_.Listed(reference, bytes);
  }

  void WorkerMain(Worker& w) {
    w.handle = w.ftp->Connect(job_.server, job_.port, job_.timeout, job_.user, job_.password, "",
                              qv::ToBool(job_.passive));
    int seen = 0;
    std::unique_lock lock(mu_);
    while (true) {
      changed_.wait(lock, [&] { return fetch_ || round_ > seen; });
      if (fetch_) break;
      seen = round_;
      lock.unlock();
      // The first listing changes into the directory; later ones list the
      // current directory (a relative name would lead one further down).
      // One that failed is not tried again.
      int32_t count = -1;
      if (w.handle != -1 && (seen == 1 || w.count >= 0))
        count = w.ftp->GetFiles(seen == 1 ? job_.directory : "");
      lock.lock();
      w.count = count;
      ++answered_;
      changed_.notify_all();
    }
    const bool chosen = w.chosen;
    lock.unlock();
    if (chosen) Fetch(w);
    if (w.handle != -1) w.ftp->Disconnect(w.handle);
  }

  void Fetch(Worker& w) {
    const int32_t count = static_cast<int32_t>(files_.size());
    while (!stop_) {
      const int32_t i = next_++;
      if (i > count) break;
      const ResponseFile& file = files_[static_cast<size_t>(i) - 1];
      const bool ok = w.ftp->GetWSRFile(job_.folder, i) >= 0;
      std::unique_lock lock(mu_);
      if (ok) {
        ++result_.collected;
        result_.bytes += std::max<int64_t>(file.size, 0);
        failures_in_a_row_ = 0;
        observer_.Fetched(file);
        continue;
      }
      ++result_.failed;
      if (const std::string problem = FolderProblem(job_.folder, file.size); !problem.empty()) {
        observer_.Failed(file, "not fetched");
        Stop("the download folder " + job_.folder + " cannot take more files: " + problem);
        break;
      }
      observer_.Failed(file, WhyFailed(job_.folder, file));
      if (++failures_in_a_row_ < kFailuresInARow) continue;
      failures_in_a_row_ = 0;
      lock.unlock();
      if (!ServerAnswers(job_)) {
        lock.lock();
        Stop(job_.server + " no longer answers");
        break;
      }
    }
  }

  // Ends the run; called with mu_ held.
  void Stop(const std::string& why) {
    if (stop_.exchange(true)) return;
    result_.stopped = why + "; stopped, the responses not yet collected stay on the server";
  }

  const FtpCollection& job_;
  CollectObserver& observer_;
  std::vector<Worker> workers_;
  std::vector<ResponseFile> files_;

  std::mutex mu_;  // guards what follows, and calls of the observer
  std::condition_variable changed_;
  int round_ = 0;     // listing rounds asked for
  int answered_ = 0;  // workers that answered this round
  bool fetch_ = false;
  CollectResult result_;
  int failures_in_a_row_ = 0;

  std::atomic<int32_t> next_{1};  // the next file number to hand out
  std::atomic<bool> stop_{false};
};

}  // namespace

std::optional<std::vector<ResponseFile>> ListFtp(const FtpCollection& job, std::string* error) {
  if (net::FtpInitialize() == 0) {
    *error = "the FTP library cannot be used";
    return std::nullopt;
  }
  if (!job.trace.empty()) net::FtpEnableTrace(job.trace, net::trace::kAppend);
  const int32_t handle = net::FtpConnect(job.server, job.port, job.user, job.password, job.timeout, 0);
  if (handle == net::kFtpError) {
    *error = ConnectError(job);
    return std::nullopt;
  }
  struct Session {
    int32_t handle;
    ~Session() { net::FtpDisconnect(handle); }
  } session{handle};
  if (job.passive) net::FtpSetPassiveMode(handle, true);
  if ((!job.directory.empty() && net::FtpChangeDirectory(handle, job.directory) == net::kFtpError) ||
      net::FtpOpenDirectory(handle, "") == net::kFtpError) {
    *error = ListError(job);
    return std::nullopt;
  }
  std::vector<ResponseFile> files;
  net::FtpFileStatus entry;
  for (bool more = net::FtpGetFirstFile(handle, &entry); more; more = net::FtpGetNextFile(handle, &entry)) {
    std::string name = entry.name.substr(0, entry.name.find('\0'));
    if (qvsocket::IsResponseFile(name, entry.directory)) files.push_back({std::move(name), entry.size});
  }
  net::FtpCloseDirectory(handle);
  return files;
}

CollectResult CollectFtp(const FtpCollection& job, CollectObserver& observer) {
  return FtpRun(job, observer).Go();
}

}  // namespace qvhost
