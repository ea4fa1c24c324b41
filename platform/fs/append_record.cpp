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

// How the file ends, seen before a record is appended: with a line end
// (or empty, or unreadable), with the piece of a record a killed writer
// left after the last line end at `cut`, or within someone else's text
// (no line end in its last kLongestCutPiece bytes).
struct Tail {
  enum Kind { kWhole, kCutRecord, kForeign } kind = kWhole;
  off_t cut = 0;
};

Tail InspectTail(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0 || st.st_size == 0) return {};
  char buf[4096];
  off_t end = st.st_size;
  const off_t stop = std::max<off_t>(0, st.st_size - kLongestCutPiece);
  while (end > stop) {
    const off_t from = std::max<off_t>(stop, end - static_cast<off_t>(sizeof buf));
    const ssize_t n = ::pread(fd, buf, static_cast<size_t>(end - from), from);
    if (n != end - from) return {};
    for (ssize_t i = n; i-- > 0;) {
      if (buf[i] != '\n') continue;
      const off_t line_end = from + i + 1;
      if (line_end == st.st_size) return {};
      return {Tail::kCutRecord, line_end};
    }
    end = from;
  }
  return {Tail::kForeign, 0};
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

  // A cut record is removed; text that is not ours (or a piece that cannot
  // be removed) is kept, and the record starts on a line of its own.
  std::string owned;
  const Tail tail = locked == 0 ? InspectTail(fd) : Tail{};
  if (tail.kind == Tail::kForeign || (tail.kind == Tail::kCutRecord && ::ftruncate(fd, tail.cut) != 0)) {
    owned = "\r\n" + std::string(record);
    record = owned;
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
