// qvhelper.TimeHelper: display texts of the computer's time-zone settings.
#pragma once

#include <string>

#include "qv/object.h"

namespace qvhelper {

// Every member asks the platform afresh; the object keeps no state.
// Offset texts read "H hours, M minutes" for a bias of B minutes (minutes to
// add to local time to get UTC): H = B / 60 truncated toward zero, M the
// remainder with the sign of B ("-5 hours, -30 minutes").
class _TimeHelper : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{5B0F3C21-7A11-4C62-8E90-2D4C0A5E0101}");
  static const qv::InterfaceInfo& Describe();

  // Base bias + daylight bias.
  virtual std::string GetDaylightTimeBias() = 0;
  // Base bias + standard bias.
  virtual std::string GetStandardTimeBias() = 0;
  // The daylight text while daylight time is in force, else the standard one.
  virtual std::string GetCurrentTimeBias() = 0;
  // Now in UTC as "dddd mmm dd, yyyy hh:mm:ss am/pm", names in the user's
  // LC_TIME language.
  virtual std::string GetCurrentGMTDate() = 0;
  // The standard or daylight name in force, or "Cannot determine current
  // time zone" for a zone without daylight saving.
  virtual std::string GetCurrentTimeZone() = 0;
};

}  // namespace qvhelper
