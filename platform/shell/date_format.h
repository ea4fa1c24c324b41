// Dates and times in the user's short formats: what the operating system's
// short date setting gives, here the LC_TIME of the environment
// (LC_ALL, then LC_TIME, then LANG). In the C locale the date is
// month/day/two-digit year ("03/07/25"); en_US.UTF-8 gives "03/07/2025",
// en_GB.UTF-8 "07/03/25", de_DE.UTF-8 "07.03.2025", fr_FR.UTF-8
// "07/03/2025", sv_SE.UTF-8 "2025-03-07", ja_JP.UTF-8 "2025年03月07日".
// A locale the system does not have counts as C.
#pragma once

#include <ctime>
#include <string>

namespace shell {

// The local date of `t` in the short date format.
std::string ShortDate(std::time_t t);
// The local time of `t` in the short time format (hours and minutes).
std::string ShortTime(std::time_t t);

}  // namespace shell
