#include "shell/date_format.h"

#include <langinfo.h>
#include <locale.h>

namespace shell {

namespace {

// Formats `t` with the format the user's LC_TIME gives for `item`.
std::string Format(std::time_t t, nl_item item, const char* fallback) {
  locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (!loc) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[128] = "";
  if (loc) {
    const char* fmt = nl_langinfo_l(item, loc);
    if (!fmt || !*fmt) fmt = fallback;
    strftime_l(buf, sizeof buf, fmt, &tm, loc);
    freelocale(loc);
  } else {
    strftime(buf, sizeof buf, fallback, &tm);
  }
  return buf;
}

}  // namespace

std::string ShortDate(std::time_t t) { return Format(t, D_FMT, "%m/%d/%y"); }

std::string ShortTime(std::time_t t) {
  std::string s = Format(t, T_FMT, "%H:%M:%S");
  // Hours and minutes, as a time field shows by default.
  const size_t last = s.rfind(':');
  if (last != std::string::npos && last != s.find(':')) s.erase(last, 3);
  return s;
}

}  // namespace shell
