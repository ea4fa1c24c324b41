// Appending one record to a log file.
//
// A log grows in place, so it is no atomic file: each record is one write
// to the file opened for appending (created when missing, 0666 less the
// umask), and the kernel puts the whole record at the end. The file is
// closed again at once, so no handle stays open between records.
//
// Whole records only. Writers of one log take turns (an exclusive flock(2)
// from open to close), so records of several objects or processes never
// mix. A write the disk cuts short is taken back at once. A writer killed
// in the middle of its write can leave the start of its record behind (the
// kernel copies a write page by page and stops between pages for a fatal
// signal); the next record removes that piece first, recognised as a tail
// that does not end with a line end. A log whose last megabyte holds no
// line end at all is not ours to cut: the record then starts on a new line
// instead.
#pragma once

#include <string>
#include <string_view>

#include "fs/atomic_file.h"

namespace files {

// Appends `record` (line ends included, ending with '\n') to `path`. Uses
// the system calls of CurrentSystemCalls(), so tests can make the open or
// the write fail.
Status AppendRecord(const std::string& path, std::string_view record);

}  // namespace files
