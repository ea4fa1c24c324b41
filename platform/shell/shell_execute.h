// Opening a file or address with the desktop's associated program.
//
// The stand-in for the shell's "open" verb: runs the opener (`xdg-open`, or
// the program named by $QV_OPEN_COMMAND) directly with posix_spawn, the item
// as its one argument and no shell between, and waits for it.
#pragma once

#include <string>

namespace shell {

// Results below 33 are failures, as the shell reports them.
inline constexpr int kSeErrFileNotFound = 2;  // the opener ran and failed
inline constexpr int kSeErrNoAssoc = 31;      // no opener could be started
inline constexpr int kShellExecuteOk = 42;

// Performs `verb` ("open" is the only one supported) on `file`. Returns a
// value greater than 32 when the opener started and exited with status 0.
// An item starting with "-" is refused (it would read as an option).
int ShellExecute(const std::string& verb, const std::string& file);

}  // namespace shell
