// Appending one record to a log file.
//
// A log grows in place, so it is no atomic file: each record is one write
// to the file opened for appending (created when missing, 0666 less the
// umask), and the kernel puts the whole record at the end. Records of
// several writers, objects or processes, never mix, and the file is closed
// again at once, so no handle stays open between records. A write that the
// disk cuts short is taken back when no other record followed it, so that
// a record is whole or absent.
#pragma once

#include <string>
#include <string_view>

#include "fs/atomic_file.h"

namespace files {

// Appends `record` (line ends included) to `path`. Uses the system calls
// of CurrentSystemCalls(), so tests can make the open or the write fail.
Status AppendRecord(const std::string& path, std::string_view record);

}  // namespace files
