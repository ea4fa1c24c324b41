// The error frame every operation of WordReport runs in, and its log.
//
// An operation runs its steps in order; the first step that raises ends it
// (what earlier steps did in Word stays). The failure becomes one record
//     "<log name><number>: <description>"   followed by CR LF
// appended to qvofcmed.log in the current directory, and the operation
// returns normally. Only a log that cannot be written reaches the caller,
// raised as the operation's error.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "qv/error.h"

namespace qvofcmed {

// The log's file name: no folder, so it lies in the current directory.
inline constexpr const char* kLogFileName = "qvofcmed.log";

// Appends `message` to the log as one record: a double quotation mark,
// the message unescaped, a double quotation mark, CR LF. The file is
// opened and closed for the record. Raises, with the source "qvofcmed",
// 70 "Permission denied", 76 "Path not found", 61 "Disk full", 57
// "Device I/O error" or 75 "Path/File access error" when it cannot be
// opened or written.
void WriteLog(const std::string& message);

// Runs `steps`; a failure they raise is logged under `log_name` ("QVAddTitle
// - ") and swallowed.
template <class Steps>
void Frame(const char* log_name, Steps&& steps) {
  int32_t number = 0;
  std::string description;
  try {
    steps();
    return;
  } catch (const qv::Error& e) {
    number = e.number();
    description = e.description();
  } catch (const std::bad_alloc&) {
    number = qv::err::kOutOfMemory;
    description = qv::StandardDescription(number);
  } catch (const std::exception& e) {
    number = static_cast<int32_t>(0x80004005);  // a failure that did not describe itself
    description = e.what();
  }
  WriteLog(log_name + std::to_string(number) + ": " + description);
}

}  // namespace qvofcmed
