#include "docx/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace word::docx {

namespace {

SaveResult Failure(int error, const std::string& what) {
  SaveResult r;
  r.error = error;
  r.detail = what + ": " + std::strerror(error);
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: r.status = SaveStatus::kDenied; break;
    case ENOENT:
    case ENOTDIR: r.status = SaveStatus::kNoFolder; break;
    case EISDIR:
    case ENAMETOOLONG: r.status = SaveStatus::kBadName; break;
    default: r.status = SaveStatus::kFailed; break;
  }
  return r;
}

// Closes the descriptor and removes the temporary file unless released.
class TempFile {
 public:
  TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    if (!path_.empty()) unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  int Close() {
    const int rc = close(fd_);
    fd_ = -1;
    return rc;
  }
  void Release() { path_.clear(); }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

SaveResult WriteFileReplacing(const std::string& path, std::string_view bytes) {
  if (path.empty() || path.back() == '/') return {SaveStatus::kBadName, 0, "no file name"};
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base == "." || base == "..") return {SaveStatus::kBadName, 0, "no file name"};

  struct stat target {};
  const bool exists = stat(path.c_str(), &target) == 0;
  if (exists && S_ISDIR(target.st_mode))
    return {SaveStatus::kBadName, EISDIR, path + " is a folder"};
  if (exists && access(path.c_str(), W_OK) != 0) return Failure(errno, path);
  struct stat folder {};
  if (stat(dir.c_str(), &folder) != 0) return Failure(errno, dir);
  if (!S_ISDIR(folder.st_mode)) return Failure(ENOTDIR, dir);

  // A name of our own beside the target, created exclusively so that no
  // other file is ever opened through it.
  std::random_device seed;
  std::mt19937_64 rng(seed());
  int fd = -1;
  std::string temp;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
    temp = dir + "/.~" + base.substr(0, 64) + "." + suffix;
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Failure(errno, dir);
  }
  if (fd < 0) return Failure(EEXIST, temp);
  TempFile file(fd, temp);

  if (exists) fchmod(fd, target.st_mode & 07777);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(errno, path);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) return Failure(errno, path);
  if (file.Close() != 0) return Failure(errno, path);
  if (rename(temp.c_str(), path.c_str()) != 0) return Failure(errno, path);
  file.Release();
  return {};
}

}  // namespace word::docx
