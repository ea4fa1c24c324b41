#include "timezone/time_helper.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "qv/component.h"

namespace qvhelper {
namespace {

// A fixed record and clock.
class FixedZone final : public shell::TimeZoneSource {
 public:
  shell::TimeZoneInformation info;
  int32_t state = shell::kTimeZoneIdStandard;
  std::tm now{};

  int32_t GetTimeZoneInformation(shell::TimeZoneInformation* out) const override {
    *out = info;
    return state;
  }
  std::tm LocalNow() const override { return now; }
};

std::tm At(int year, int month, int day, int hour, int min, int sec) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = min;
  tm.tm_sec = sec;
  return tm;
}

TEST(TimeHelperTest, WritesOffsetTexts) {
  struct Case {
    int32_t bias, daylight_bias;
    int32_t state;
    const char *standard, *daylight, *current;
  };
  const Case cases[] = {
      {300, -60, 1, "5 hours, 0 minutes", "4 hours, 0 minutes", "5 hours, 0 minutes"},
      {300, -60, 2, "5 hours, 0 minutes", "4 hours, 0 minutes", "4 hours, 0 minutes"},
      {-330, 0, 0, "-5 hours, -30 minutes", "-5 hours, -30 minutes", "-5 hours, -30 minutes"},
      {0, 0, 0, "0 hours, 0 minutes", "0 hours, 0 minutes", "0 hours, 0 minutes"},
      {-60, -60, 2, "-1 hours, 0 minutes", "-2 hours, 0 minutes", "-2 hours, 0 minutes"},
      {210, -60, 0, "3 hours, 30 minutes", "2 hours, 30 minutes", "3 hours, 30 minutes"},
      {-45, 0, 7, "0 hours, -45 minutes", "0 hours, -45 minutes", "0 hours, -45 minutes"},
  };
  for (const Case& c : cases) {
    FixedZone zone;
    zone.info.bias = c.bias;
    zone.info.daylight_bias = c.daylight_bias;
    zone.state = c.state;
    TimeHelper helper(zone);
    SCOPED_TRACE(c.bias);
    EXPECT_EQ(helper.GetStandardTimeBias(), c.standard);
    EXPECT_EQ(helper.GetDaylightTimeBias(), c.daylight);
    EXPECT_EQ(helper.GetCurrentTimeBias(), c.current);
  }
}

TEST(TimeHelperTest, NamesTheZoneInForce) {
  FixedZone zone;
  zone.info.standard_name = "Eastern Standard Time";
  zone.info.daylight_name = std::string("Eastern Daylight Time\0junk", 26);
  TimeHelper helper(zone);
  struct Case {
    int32_t state;
    const char* want;
  };
  for (const Case& c : {Case{1, "Eastern Standard Time"}, Case{2, "Eastern Daylight Time"},
                        Case{0, "Cannot determine current time zone"}, Case{-1, ""}}) {
    zone.state = c.state;
    EXPECT_EQ(helper.GetCurrentTimeZone(), c.want) << c.state;
  }
}

TEST(TimeHelperTest, FormatsTheCurrentGmtDate) {
  setenv("LC_TIME", "C", 1);
  struct Case {
    std::tm local;
    int32_t bias, daylight_bias, state;
    const char* want;
  };
  const Case cases[] = {
      {At(2024, 3, 15, 15, 4, 5), -60, 0, 1, "Friday Mar 15, 2024 02:04:05 pm"},
      {At(2024, 3, 15, 0, 30, 0), -60, 0, 1, "Thursday Mar 14, 2024 11:30:00 pm"},
      {At(2024, 12, 31, 20, 0, 0), 300, -60, 2, "Wednesday Jan 01, 2025 12:00:00 am"},
      {At(2024, 12, 31, 20, 0, 0), 300, -60, 0, "Wednesday Jan 01, 2025 01:00:00 am"},
      {At(2024, 7, 4, 12, 0, 0), 0, 0, 0, "Thursday Jul 04, 2024 12:00:00 pm"},
  };
  for (const Case& c : cases) {
    FixedZone zone;
    zone.now = c.local;
    zone.info.bias = c.bias;
    zone.info.daylight_bias = c.daylight_bias;
    zone.state = c.state;
    EXPECT_EQ(TimeHelper(zone).GetCurrentGMTDate(), c.want);
  }
}

TEST(TimeHelperTest, FollowsTheUserLanguage) {
  locale_t probe = newlocale(LC_TIME_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  if (!probe) GTEST_SKIP() << "de_DE.UTF-8 locale not generated";
  freelocale(probe);
  setenv("LC_TIME", "de_DE.UTF-8", 1);
  FixedZone zone;
  zone.now = At(2024, 3, 15, 15, 4, 5);
  EXPECT_EQ(TimeHelper(zone).GetCurrentGMTDate(), "Freitag Mär 15, 2024 03:04:05 pm");
  setenv("LC_TIME", "C", 1);
}

TEST(TimeHelperTest, ReadsRealZonesThroughTz) {
  const char* old = getenv("TZ");
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("TZ", "Asia/Kolkata", 1);
  TimeHelper helper;
  EXPECT_EQ(helper.GetStandardTimeBias(), "-5 hours, -30 minutes");
  EXPECT_EQ(helper.GetCurrentTimeZone(), "Cannot determine current time zone");
  setenv("TZ", "America/New_York", 1);
  EXPECT_EQ(helper.GetStandardTimeBias(), "5 hours, 0 minutes");
  EXPECT_EQ(helper.GetDaylightTimeBias(), "4 hours, 0 minutes");
  const std::string name = helper.GetCurrentTimeZone();
  EXPECT_TRUE(name == "Eastern Standard Time" || name == "Eastern Daylight Time") << name;
  if (saved)
    setenv("TZ", saved->c_str(), 1);
  else
    unsetenv("TZ");
}

}  // namespace
}  // namespace qvhelper
