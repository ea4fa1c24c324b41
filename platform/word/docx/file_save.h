// Writing a file so that a failure never damages what was there: the bytes
// go to a new file beside the target, are flushed to disk, and only then
// replace the target by a rename.
#pragma once

#include <string>
#include <string_view>

namespace word::docx {

enum class SaveStatus {
  kOk,
  kBadName,   // empty, ends in "/", or names a folder
  kNoFolder,  // the folder does not exist
  kDenied,    // no permission, or a read-only file or file system
  kFailed,    // any other error (disk full, ...)
};

struct SaveResult {
  SaveStatus status = SaveStatus::kOk;
  int error = 0;       // errno of the failing call
  std::string detail;  // what failed, for the error description
};

// Replaces (or creates) `path` with `bytes`. A new file gets the usual
// permissions (0666 less the umask); a replaced one keeps its own.
SaveResult WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace word::docx
