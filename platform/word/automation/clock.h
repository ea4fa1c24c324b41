// Dates and times as the engine writes them. The date and time of fields
// are the user's short formats (shell/date_format.h).
#pragma once

#include <ctime>
#include <string>

#include "shell/date_format.h"

namespace word::automation {

using shell::ShortDate;
using shell::ShortTime;

// W3C date and time in UTC, for document properties.
std::string W3cDateTime(std::time_t t);

}  // namespace word::automation
