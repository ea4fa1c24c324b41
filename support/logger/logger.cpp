#include "logger/logger.h"

#include <ctime>

#include "fs/append_record.h"
#include "qv/dispatch.h"
#include "settings/preference_loader.h"

namespace qvhelper {

const qv::InterfaceInfo& _Logger::Describe() {
  static const qv::InterfaceInfo info = qv::InterfaceBuilder<_Logger>("_Logger")
                                            .Method<&_Logger::LogError>("LogError", {"robjError"})
                                            .Method<&_Logger::WriteLog>("WriteLog", {"sLogMessage"})
                                            .Build();
  return info;
}

Logger::Logger() {
  try {
    PreferenceLoader preferences;
    path_ = preferences.get_ErrorLogFileName();
  } catch (...) {
    path_.clear();
  }
}

void Logger::LogError(qv::ObjectPtr& robjError) {
  try {
    if (!robjError) return;
    const std::string source = qv::Invoke(*robjError, "Source", qv::kPropertyGet).ToString();
    const int32_t number = qv::Invoke(*robjError, "Number", qv::kPropertyGet).ToLong();
    const std::string description =
        qv::Invoke(*robjError, "Description", qv::kPropertyGet).ToString();
    WriteLog("Error.Source: " + source + "; Error.Number: " + std::to_string(number) +
             "; Error.Description: " + description);
  } catch (...) {
    // Logging never fails towards its caller.
  }
}

void Logger::WriteLog(const std::string& sLogMessage) {
  try {
    if (path_.empty()) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return;
    // strftime bounds the stamp by the buffer; "%Y" pads to four digits.
    char stamp[64];
    if (std::strftime(stamp, sizeof stamp, "%m-%d-%Y - %H:%M:%S - ", &local) == 0) return;
    // One record appended whole: lines of other writers never land inside
    // it. A line that cannot be written is lost without an error.
    files::AppendRecord(path_, stamp + sLogMessage + "\r\n");
  } catch (...) {
  }
}

}  // namespace qvhelper
