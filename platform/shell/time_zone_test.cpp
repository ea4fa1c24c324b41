#include "shell/time_zone.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets TZ (and an English locale for ICU's names) for one test.
class ScopedZone {
 public:
  explicit ScopedZone(const char* tz) {
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
  }
  ~ScopedZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
  }

 private:
  std::optional<std::string> old_;
};

TEST(TimeZoneTest, ReadsRealZones) {
  struct Case {
    const char* tz;
    int32_t bias, daylight_bias;
    bool has_daylight;
    const char* standard_name;
  };
  const Case cases[] = {
      {"America/New_York", 300, -60, true, "Eastern Standard Time"},
      {"Asia/Kolkata", -330, 0, false, "India Standard Time"},
      {"UTC", 0, 0, false, "Coordinated Universal Time"},
      {"Asia/Tokyo", -540, 0, false, "Japan Standard Time"},
      {"Europe/Berlin", -60, -60, true, "Central European Standard Time"},
  };
  setenv("LC_ALL", "C", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    ScopedZone zone(c.tz);
    shell::TimeZoneInformation info;
    int32_t state = shell::SystemTimeZone().GetTimeZoneInformation(&info);
    EXPECT_EQ(info.bias, c.bias);
    EXPECT_EQ(info.standard_bias, 0);
    EXPECT_EQ(info.daylight_bias, c.daylight_bias);
    if (c.has_daylight)
      EXPECT_TRUE(state == shell::kTimeZoneIdStandard || state == shell::kTimeZoneIdDaylight);
    else
      EXPECT_EQ(state, shell::kTimeZoneIdUnknown);
    EXPECT_EQ(info.standard_name, c.standard_name);
  }
}

TEST(TimeZoneTest, FallsBackToAbbreviationsForZonesIcuDoesNotKnow) {
  ScopedZone zone("<ABC>-3<ABD>,M3.5.0,M10.5.0");
  shell::TimeZoneInformation info;
  shell::SystemTimeZone().GetTimeZoneInformation(&info);
  EXPECT_EQ(info.bias, -180);
  EXPECT_EQ(info.daylight_bias, -60);
  EXPECT_EQ(info.standard_name, "ABC");
  EXPECT_EQ(info.daylight_name, "ABD");
}

}  // namespace
