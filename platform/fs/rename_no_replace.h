// Giving a finished file a name that must not be taken.
#pragma once

#include <string>

#include "fs/atomic_file.h"

namespace files {

// Moves `from` to `to` (same file system) only when no file is called `to`:
// never replaces one, even when another process creates it at the same
// moment. Fails with EEXIST when the name is taken, leaving `from` as it
// was. Uses renameat2(RENAME_NOREPLACE), or link and unlink on file systems
// without it (NFS). The caller syncs the folder.
Status RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace files
