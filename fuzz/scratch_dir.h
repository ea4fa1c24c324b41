// A folder of a fuzz target's own for the files its code under test writes
// (registry hives, downloads, documents): created on first use under
// $TMPDIR (else /tmp) and removed with everything in it when the process
// exits normally. A crashing run leaves it behind for a look.
#pragma once

#include <string>

namespace fuzzing {

const std::string& ScratchDir();

// Removes everything inside `dir` (not `dir` itself).
void EmptyDir(const std::string& dir);

// The bytes of the file at `path` ("" when it cannot be read).
std::string ReadFile(const std::string& path);

}  // namespace fuzzing
