// Environment references in text.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Replaces each %NAME% by the value of the environment variable NAME. A
// reference to a variable that is not set, and "%%", stay as written; a
// lone "%" too.
std::string ExpandEnvironmentStrings(std::string_view text);

}  // namespace shell
