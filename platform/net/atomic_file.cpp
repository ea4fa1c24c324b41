#include "net/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace net {

namespace {

mode_t CurrentUmask() {
  // umask can only be read by setting it; put it straight back.
  mode_t mask = umask(022);
  umask(mask);
  return mask;
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
  if (target_.empty() || target_.back() == '/') return;
  struct stat st;
  if (stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
  const size_t slash = target_.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  temp_ = dir + "." + base + ".XXXXXX";
  fd_ = mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    temp_.clear();
    return;
  }
  // mkostemp creates the file private to its owner; the finished file gets
  // the mode any newly created file would get.
  fchmod(fd_, 0666 & ~CurrentUmask());
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) unlink(temp_.c_str());
}

bool AtomicFile::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0 || failed_) return false;
  const bool closed = close(fd_) == 0;
  fd_ = -1;
  if (!closed || rename(temp_.c_str(), target_.c_str()) != 0) return false;
  temp_.clear();
  return true;
}

size_t AtomicFile::CurlWrite(char* data, size_t size, size_t n, void* self) {
  auto* file = static_cast<AtomicFile*>(self);
  return file->Write(data, size * n) ? size * n : 0;
}

bool SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fdatasync(fd) == 0;
  close(fd);
  return synced;
}

}  // namespace net
