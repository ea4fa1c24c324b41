// Dates and times as the engine writes them.
#pragma once

#include <ctime>
#include <string>

namespace word::automation {

// The date in the user's short date format (LC_TIME of the environment;
// month/day/year with two-digit years in the C locale).
std::string ShortDate(std::time_t t);
// The time in the user's format (hours and minutes).
std::string ShortTime(std::time_t t);
// W3C date and time in UTC, for document properties.
std::string W3cDateTime(std::time_t t);

}  // namespace word::automation
