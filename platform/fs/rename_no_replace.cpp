#include "fs/rename_no_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace files {

Status RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Status();
  int error = errno;
  if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
    // No RENAME_NOREPLACE here: link() refuses a taken name just as well.
    if (link(from.c_str(), to.c_str()) == 0) {
      unlink(from.c_str());
      return Status();
    }
    error = errno;
  }
  return Status::Error(error, "cannot move " + from + " to " + to + ": " + std::strerror(error));
}

}  // namespace files
