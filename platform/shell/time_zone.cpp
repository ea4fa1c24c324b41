#include "shell/time_zone.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "qv/text.h"

namespace shell {

namespace {

constexpr size_t kMaxNameChars = 32;

// The IANA name of the zone in force: $TZ (":Area/City", a path into the
// zoneinfo tree, or a plain name) or the target of /etc/localtime.
std::string ZoneId() {
  std::string id;
  if (const char* tz = std::getenv("TZ")) {
    id = tz;
    if (!id.empty() && id[0] == ':') id.erase(0, 1);
  } else {
    char buf[4096];
    ssize_t n = readlink("/etc/localtime", buf, sizeof buf - 1);
    if (n > 0) id.assign(buf, static_cast<size_t>(n));
  }
  if (auto p = id.find("zoneinfo/"); p != std::string::npos) id.erase(0, p + 9);
  return id;
}

// ICU's long display name for the zone, or "" when ICU does not know it.
std::string IcuName(const std::string& id, bool daylight) {
  if (id.empty()) return {};
  std::unique_ptr<icu::TimeZone> zone(
      icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
  icu::UnicodeString zone_id;
  if (!zone || zone->getID(zone_id) == icu::UnicodeString(u"Etc/Unknown")) return {};
  icu::UnicodeString name;
  zone->getDisplayName(daylight, icu::TimeZone::LONG, icu::Locale::getDefault(), name);
  std::string out;
  name.toUTF8String(out);
  return out;
}

class System final : public TimeZoneSource {
 public:
  int32_t GetTimeZoneInformation(TimeZoneInformation* info) const override {
    tzset();
    const time_t now = time(nullptr);
    std::tm current{};
    localtime_r(&now, &current);

    // Find the standard and daylight offsets by walking a year around now,
    // nearest moments first.
    long std_off = current.tm_isdst > 0 ? 0 : current.tm_gmtoff;
    long dst_off = current.tm_isdst > 0 ? current.tm_gmtoff : 0;
    std::string std_abbr = current.tm_isdst > 0 ? "" : current.tm_zone;
    std::string dst_abbr = current.tm_isdst > 0 ? current.tm_zone : "";
    bool have_std = current.tm_isdst <= 0, have_dst = current.tm_isdst > 0;
    for (int day = 1; day <= 366 && !(have_std && have_dst); ++day) {
      for (int sign : {1, -1}) {
        time_t t = now + sign * static_cast<time_t>(day) * 86400;
        std::tm tm{};
        localtime_r(&t, &tm);
        if (tm.tm_isdst > 0 && !have_dst) {
          have_dst = true;
          dst_off = tm.tm_gmtoff;
          dst_abbr = tm.tm_zone;
        } else if (tm.tm_isdst <= 0 && !have_std) {
          have_std = true;
          std_off = tm.tm_gmtoff;
          std_abbr = tm.tm_zone;
        }
      }
    }
    info->bias = static_cast<int32_t>(-std_off / 60);
    info->standard_bias = 0;
    info->daylight_bias = have_dst ? static_cast<int32_t>(-(dst_off - std_off) / 60) : 0;

    const std::string id = ZoneId();
    std::string std_name = IcuName(id, false);
    std::string dst_name = have_dst ? IcuName(id, true) : std_name;
    if (std_name.empty()) std_name = std_abbr;
    if (dst_name.empty()) dst_name = have_dst ? dst_abbr : std_abbr;
    info->standard_name = qv::text::Left(std_name, kMaxNameChars);
    info->daylight_name = qv::text::Left(dst_name, kMaxNameChars);

    if (!have_dst) return kTimeZoneIdUnknown;
    return current.tm_isdst > 0 ? kTimeZoneIdDaylight : kTimeZoneIdStandard;
  }

  std::tm LocalNow() const override {
    tzset();
    const time_t now = time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
  }
};

}  // namespace

const TimeZoneSource& SystemTimeZone() {
  static const System system;
  return system;
}

}  // namespace shell
