#include "timezone/time_helper.h"

#include <locale.h>
#include <time.h>

#include "qv/dispatch.h"

namespace qvhelper {

const qv::InterfaceInfo& _TimeHelper::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_TimeHelper>("_TimeHelper")
          .Method<&_TimeHelper::GetDaylightTimeBias>("GetDaylightTimeBias")
          .Method<&_TimeHelper::GetStandardTimeBias>("GetStandardTimeBias")
          .Method<&_TimeHelper::GetCurrentTimeBias>("GetCurrentTimeBias")
          .Method<&_TimeHelper::GetCurrentGMTDate>("GetCurrentGMTDate")
          .Method<&_TimeHelper::GetCurrentTimeZone>("GetCurrentTimeZone")
          .Build();
  return info;
}

TimeHelper::TimeHelper() : TimeHelper(shell::SystemTimeZone()) {}

TimeHelper::TimeHelper(const shell::TimeZoneSource& source) : source_(source) {}

std::string TimeHelper::BiasText(int32_t minutes) {
  // C++ division truncates toward zero and the remainder takes the sign of
  // the dividend, which is exactly the documented arithmetic.
  return std::to_string(minutes / 60) + " hours, " + std::to_string(minutes % 60) + " minutes";
}

int32_t TimeHelper::CurrentBias(const shell::TimeZoneInformation& info, int32_t state) const {
  return info.bias + (state == shell::kTimeZoneIdDaylight ? info.daylight_bias : info.standard_bias);
}

std::string TimeHelper::GetDaylightTimeBias() {
  shell::TimeZoneInformation info;
  source_.GetTimeZoneInformation(&info);
  return BiasText(info.bias + info.daylight_bias);
}

std::string TimeHelper::GetStandardTimeBias() {
  shell::TimeZoneInformation info;
  source_.GetTimeZoneInformation(&info);
  return BiasText(info.bias + info.standard_bias);
}

std::string TimeHelper::GetCurrentTimeBias() {
  shell::TimeZoneInformation info;
  int32_t state = source_.GetTimeZoneInformation(&info);
  return BiasText(CurrentBias(info, state));
}

std::string TimeHelper::GetCurrentGMTDate() {
  shell::TimeZoneInformation info;
  int32_t state = source_.GetTimeZoneInformation(&info);
  std::tm local = source_.LocalNow();
  // Add the bias to the local wall-clock time: do the calendar arithmetic
  // on the broken-down time as if it were UTC, so no zone rule interferes.
  local.tm_isdst = 0;
  time_t t = timegm(&local) + static_cast<time_t>(CurrentBias(info, state)) * 60;
  std::tm gmt{};
  gmtime_r(&t, &gmt);

  locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (!loc) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  char buf[256];
  size_t n = strftime_l(buf, sizeof buf, "%A %b %d, %Y %I:%M:%S", &gmt, loc);
  freelocale(loc);
  return std::string(buf, n) + (gmt.tm_hour < 12 ? " am" : " pm");
}

std::string TimeHelper::GetCurrentTimeZone() {
  shell::TimeZoneInformation info;
  int32_t state = source_.GetTimeZoneInformation(&info);
  std::string name;
  switch (state) {
    case shell::kTimeZoneIdStandard: name = info.standard_name; break;
    case shell::kTimeZoneIdDaylight: name = info.daylight_name; break;
    case shell::kTimeZoneIdUnknown: name = "Cannot determine current time zone"; break;
    default: break;
  }
  // The record's names are fixed-size buffers: the text ends at a NUL.
  if (auto nul = name.find('\0'); nul != std::string::npos) name.resize(nul);
  return name;
}

}  // namespace qvhelper
