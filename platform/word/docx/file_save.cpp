#include "docx/file_save.h"

#include "fs/atomic_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

SaveResult WriteFileReplacing(const std::string& path, std::string_view bytes) {
  if (path.empty() || path.back() == '/') return {SaveStatus::kBadName, 0, "no file name"};
  // The word processor does not replace a read-only file, even in a folder
  // it may write.
  if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) return Failure(errno, path);
  const files::Status s = files::WriteWhole(path, bytes);
  if (s.ok()) return {};
  SaveResult r = Failure(s.error(), path);
  r.detail = s.detail();
  return r;
}

}  // namespace word::docx
