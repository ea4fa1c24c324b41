// The time-zone record, from the C library's tz database.
//
// The zone is the one in $TZ, else /etc/localtime. Biases are minutes to add
// to local time to get UTC (zones west of Greenwich are positive):
//   bias           = - standard offset
//   standard_bias  = 0
//   daylight_bias  = - (daylight offset - standard offset)
// Names are the long names ICU gives for the current locale ("India Standard
// Time"), or the zone's abbreviations when ICU does not know the zone.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace shell {

inline constexpr int32_t kTimeZoneIdUnknown = 0;   // the zone has no daylight saving
inline constexpr int32_t kTimeZoneIdStandard = 1;
inline constexpr int32_t kTimeZoneIdDaylight = 2;

struct TimeZoneInformation {
  int32_t bias = 0;
  int32_t standard_bias = 0;
  int32_t daylight_bias = 0;
  std::string standard_name;  // at most 32 characters
  std::string daylight_name;
};

// Where the time-zone helper gets the record and the local time; tests
// replace it with fixed values.
class TimeZoneSource {
 public:
  virtual ~TimeZoneSource() = default;
  // Fills *info and returns kTimeZoneIdUnknown, kTimeZoneIdStandard or
  // kTimeZoneIdDaylight for the moment of the call.
  virtual int32_t GetTimeZoneInformation(TimeZoneInformation* info) const = 0;
  // The current local date and time.
  virtual std::tm LocalNow() const = 0;
};

// The system's zone and clock.
const TimeZoneSource& SystemTimeZone();

}  // namespace shell
