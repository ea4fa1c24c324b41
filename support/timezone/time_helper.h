// TimeHelper: the qvhelper.TimeHelper class.
#pragma once

#include "qvhelper/time_helper.h"
#include "qv/object.h"
#include "shell/time_zone.h"

namespace qvhelper {

class TimeHelper final : public qv::Implements<_TimeHelper> {
 public:
  TimeHelper();
  // Reads the record and the clock from `source` (which must outlive this).
  explicit TimeHelper(const shell::TimeZoneSource& source);

  std::string GetDaylightTimeBias() override;
  std::string GetStandardTimeBias() override;
  std::string GetCurrentTimeBias() override;
  std::string GetCurrentGMTDate() override;
  std::string GetCurrentTimeZone() override;

  // "H hours, M minutes" for a total bias in minutes.
  static std::string BiasText(int32_t minutes);

 private:
  // Base bias plus the bias of the time in force (daylight only when the
  // platform reports daylight time).
  int32_t CurrentBias(const shell::TimeZoneInformation& info, int32_t state) const;

  const shell::TimeZoneSource& source_;
};

}  // namespace qvhelper
