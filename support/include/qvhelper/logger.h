// qvhelper.Logger: appends lines to the application's error log.
//
// The log file is fixed when the logger is created: the preference
// loader's ErrorLogFileName (the local application data folder + the stored
// name, "Error.log" by default). Each line is
//   mm-dd-yyyy - hh:mm:ss - message CR LF
// in local time, appended with one write to a file opened for appending, so
// lines of concurrent writers never mix. The file is created when missing
// (its folder is not). Logging never fails towards the caller: whatever goes
// wrong, the line is lost silently.
#pragma once

#include <string>

#include "qv/object.h"

namespace qvhelper {

class _Logger : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{5B0F3C21-7A11-4C62-8E90-2D4C0A5E0107}");
  static const qv::InterfaceInfo& Describe();

  // Writes "Error.Source: S; Error.Number: N; Error.Description: D" for an
  // error object offering Number, Source and Description (the runtime's
  // error object, qv/error_object.h, or any object with those properties).
  // Nothing is written when one of them cannot be read.
  virtual void LogError(qv::ObjectPtr& robjError) = 0;
  virtual void WriteLog(const std::string& sLogMessage) = 0;
};

}  // namespace qvhelper
