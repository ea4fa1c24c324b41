#include "fs/append_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace files {

Status AppendRecord(const std::string& path, std::string_view record) {
  const SystemCalls& sys = CurrentSystemCalls();
  const int fd = sys.open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Status::Error(errno, "cannot open " + path + ": " + std::strerror(errno));
  ssize_t n;
  do {
    n = sys.write(fd, record.data(), record.size());
  } while (n < 0 && errno == EINTR);
  Status s;
  if (n < 0) {
    s = Status::Error(errno, "cannot write " + path + ": " + std::strerror(errno));
  } else if (static_cast<size_t>(n) < record.size()) {
    // Cut short (a full disk): take the piece back unless another record
    // already follows it.
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat st{};
    if (n > 0 && end >= n && ::fstat(fd, &st) == 0 && st.st_size == end) {
      if (::ftruncate(fd, end - n) != 0) {
        // The piece stays; the failure below says the record was not written.
      }
    }
    s = Status::Error(ENOSPC, "cannot write " + path + ": " + std::strerror(ENOSPC));
  }
  if (sys.close(fd) != 0 && s.ok())
    s = Status::Error(errno, "cannot write " + path + ": " + std::strerror(errno));
  return s;
}

}  // namespace files
