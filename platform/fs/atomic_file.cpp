#include "fs/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace files {

namespace {

int RealOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

constexpr SystemCalls kCLibrary = {RealOpen, ::write, ::pwrite, ::fsync, ::close, ::rename, ::unlink};

std::atomic<const SystemCalls*> g_calls{&kCLibrary};

const SystemCalls& Sys() { return *g_calls.load(std::memory_order_relaxed); }

// Sixteen hex digits from the kernel's generator: a name nobody can guess,
// so that no other process can have put a file or link there first (and
// O_EXCL would refuse it if one had).
std::string RandomSuffix() {
  unsigned char bytes[8] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Only on a kernel without getrandom: the counter still makes names
    // distinct inside the process, and O_EXCL settles any clash.
    static std::atomic<uint64_t> counter{0};
    const uint64_t v = (static_cast<uint64_t>(getpid()) << 32) ^ ++counter;
    std::memcpy(bytes, &v, sizeof bytes);
  }
  char hex[17];
  for (int i = 0; i < 8; ++i) std::snprintf(hex + 2 * i, 3, "%02x", bytes[i]);
  return hex;
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Status Status::Error(int error, std::string detail) {
  Status s;
  s.error_ = error == 0 ? EIO : error;
  s.detail_ = std::move(detail);
  return s;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

AtomicFile::~AtomicFile() { Abandon(); }

Status AtomicFile::Fail(int error, const std::string& what) {
  failed_ = Status::Error(error, what + " " + target_ + ": " + std::strerror(error));
  return failed_;
}

Status AtomicFile::Open(const std::string& target) {
  Abandon();
  target_ = target;
  failed_ = Status();
  size_ = 0;
  const std::string base = BaseOf(target);
  if (base.empty() || base == "." || base == "..") return Fail(EISDIR, "no file name in");

  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return Fail(EISDIR, "cannot replace folder");

  // Names longer than the file system allows are cut; the random part keeps
  // them distinct.
  const std::string prefix = target.substr(0, target.size() - base.size());
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string temp = prefix + "." + base.substr(0, 180) + "." + RandomSuffix() + ".tmp";
    // Mode 0666 lets the kernel apply the umask, as for any new file.
    const int fd = Sys().open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      temp_ = std::move(temp);
      // A replaced file keeps its permissions (a private file stays private).
      if (exists) fchmod(fd_, existing.st_mode & 07777);
      return Status();
    }
    if (errno != EEXIST) return Fail(errno, "cannot create a file beside");
  }
  return Fail(EEXIST, "cannot create a file beside");
}

Status AtomicFile::Write(const void* data, size_t size) {
  if (!failed_.ok()) return failed_;
  if (fd_ < 0) return Fail(EBADF, "write to unopened");
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = Sys().write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(errno, "cannot write");
    }
    if (n == 0) return Fail(ENOSPC, "cannot write");
    p += n;
    size -= static_cast<size_t>(n);
    size_ += static_cast<uint64_t>(n);
  }
  return Status();
}

Status AtomicFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (!failed_.ok()) return failed_;
  if (fd_ < 0) return Fail(EBADF, "write to unopened");
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = Sys().pwrite(fd_, p, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(errno, "cannot write");
    }
    if (n == 0) return Fail(ENOSPC, "cannot write");
    p += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return Status();
}

Status AtomicFile::Commit(Durability durability) {
  if (!failed_.ok()) {
    Status s = failed_;
    Abandon();
    return s;
  }
  if (fd_ < 0) return Fail(EBADF, "commit of unopened");
  Status s;
  if (Sys().fsync(fd_) != 0) s = Fail(errno, "cannot flush");
  // close() may report a delayed write error (NFS): it counts.
  const int closed = Sys().close(fd_);
  fd_ = -1;
  if (s.ok() && closed != 0) s = Fail(errno, "cannot write");
  if (s.ok() && Sys().rename(temp_.c_str(), target_.c_str()) != 0) s = Fail(errno, "cannot replace");
  if (!s.ok()) {
    Abandon();
    return s;
  }
  temp_.clear();
  if (durability == Durability::kFileAndFolder) return SyncFolder(FolderOf(target_));
  return Status();
}

void AtomicFile::Abandon() {
  if (fd_ >= 0) Sys().close(fd_);
  fd_ = -1;
  if (!temp_.empty()) Sys().unlink(temp_.c_str());
  temp_.clear();
}

Status WriteWhole(const std::string& path, std::string_view bytes, Durability durability) {
  AtomicFile file;
  Status s = file.Open(path);
  if (s.ok()) s = file.Write(bytes);
  if (s.ok()) s = file.Commit(durability);
  return s;
}

const SystemCalls& CurrentSystemCalls() { return Sys(); }

const SystemCalls* SetSystemCallsForTesting(const SystemCalls* calls) {
  return g_calls.exchange(calls ? calls : &kCLibrary);
}

}  // namespace files
