#include "report/report_log.h"

#include <cerrno>

#include "fs/append_record.h"

namespace qvofcmed {

namespace {

// The host languages' file errors, which a caller of the log expects.
[[noreturn]] void RaiseFileError(const files::Status& status) {
  int32_t number = 75;
  const char* text = "Path/File access error";
  switch (status.error()) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: number = 70; text = "Permission denied"; break;
    case ENOENT:
    case ENOTDIR: number = 76; text = "Path not found"; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: number = 61; text = "Disk full"; break;
    case EIO: number = 57; text = "Device I/O error"; break;
    default: break;
  }
  throw qv::Error(number, "qvofcmed", std::string(text) + " (" + status.detail() + ")");
}

}  // namespace

void WriteLog(const std::string& message) {
  const files::Status s = files::AppendRecord(kLogFileName, "\"" + message + "\"\r\n");
  if (!s.ok()) RaiseFileError(s);
}

}  // namespace qvofcmed
