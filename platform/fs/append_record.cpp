#include "fs/append_record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace files {

namespace {

// How far back a cut record is looked for: records are log lines.
constexpr off_t kLongestCutPiece = 1 << 20;

// Where the file's last complete line ends, when its tail after that is a
// piece of a record (no line end); -1 when the file ends with a line end,
// is empty, or holds no line end in its last kLongestCutPiece bytes, or
// cannot be read.
off_t EndOfLastWholeLine(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0 || st.st_size == 0) return -1;
  char buf[4096];
  off_t end = st.st_size;
  const off_t stop = std::max<off_t>(0, st.st_size - kLongestCutPiece);
  while (end > stop) {
    const off_t from = std::max<off_t>(stop, end - static_cast<off_t>(sizeof buf));
    const ssize_t n = ::pread(fd, buf, static_cast<size_t>(end - from), from);
    if (n != end - from) return -1;
    for (ssize_t i = n; i-- > 0;) {
      if (buf[i] != '\n') continue;
      const off_t line_end = from + i + 1;
      return line_end == st.st_size ? -1 : line_end;
    }
    end = from;
  }
  return -1;
}

// True when the file ends in the middle of a line that is not a cut record
// (a log written by someone else, without a final line end).
bool EndsWithinForeignLine(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0 || st.st_size == 0) return false;
  char last = '\n';
  return ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
}

}  // namespace

Status AppendRecord(const std::string& path, std::string_view record) {
  const SystemCalls& sys = CurrentSystemCalls();
  const int fd = sys.open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Status::Error(errno, "cannot open " + path + ": " + std::strerror(errno));
  // Waits for a writer in the middle of its record; released by the close
  // below, or by the kernel when a writer dies.
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);

  std::string owned;
  if (locked == 0) {
    const off_t whole = EndOfLastWholeLine(fd);
    if (whole >= 0) {
      if (::ftruncate(fd, whole) != 0) {
        // The piece stays; the record below still starts on its own line.
        owned = "\r\n" + std::string(record);
        record = owned;
      }
    } else if (EndsWithinForeignLine(fd)) {
      owned = "\r\n" + std::string(record);
      record = owned;
    }
  }

  ssize_t n;
  do {
    n = sys.write(fd, record.data(), record.size());
  } while (n < 0 && errno == EINTR);
  Status s;
  if (n < 0) {
    s = Status::Error(errno, "cannot write " + path + ": " + std::strerror(errno));
  } else if (static_cast<size_t>(n) < record.size()) {
    // Cut short (a full disk): take the piece back unless another record
    // already follows it (a writer that does not take turns).
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat st{};
    if (n > 0 && end >= n && ::fstat(fd, &st) == 0 && st.st_size == end) {
      if (::ftruncate(fd, end - n) != 0) {
        // The piece stays; the next record removes it.
      }
    }
    s = Status::Error(ENOSPC, "cannot write " + path + ": " + std::strerror(ENOSPC));
  }
  if (sys.close(fd) != 0 && s.ok())
    s = Status::Error(errno, "cannot write " + path + ": " + std::strerror(errno));
  return s;
}

}  // namespace files
