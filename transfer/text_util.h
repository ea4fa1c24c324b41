// Small text helpers of the transfer classes.
#pragma once

#include <string>
#include <string_view>

namespace qvsocket {

// `s` without leading and trailing blanks (spaces only, as the host
// language's Trim removes).
inline std::string Trim(std::string_view s) {
  const size_t begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(' ');
  return std::string(s.substr(begin, end - begin + 1));
}

}  // namespace qvsocket
