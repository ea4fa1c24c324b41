// Logger: the qvhelper.Logger class.
#pragma once

#include <string>

#include "qvhelper/logger.h"

namespace qvhelper {

class Logger final : public qv::Implements<_Logger> {
 public:
  // Learns the log file path from a preference loader; on any failure the
  // path stays empty and every line is lost.
  Logger();

  void LogError(qv::ObjectPtr& robjError) override;
  void WriteLog(const std::string& sLogMessage) override;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace qvhelper
