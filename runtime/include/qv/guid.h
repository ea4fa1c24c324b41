// qv::Guid: a class, interface or library identifier.
//
// Identifiers are compared by value. They are written in the registry form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" and can be spelled as a constant
// expression: `static constexpr qv::Guid kIID = qv::MakeGuid("{...}");`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "qv/export.h"

namespace qv {

struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};

  constexpr bool operator==(const Guid&) const = default;

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
  QV_EXPORT std::string ToString() const;
  // Accepts the registry form with or without braces, any case.
  QV_EXPORT static std::optional<Guid> Parse(std::string_view text);
};

namespace detail {
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw "invalid hexadecimal digit in GUID";  // a compile error in constant evaluation
}
constexpr uint64_t HexField(std::string_view s, size_t pos, size_t len) {
  uint64_t v = 0;
  for (size_t i = 0; i < len; ++i) v = v * 16 + static_cast<uint64_t>(HexDigit(s[pos + i]));
  return v;
}
}  // namespace detail

// Builds a Guid from its braced registry form at compile time.
constexpr Guid MakeGuid(std::string_view s) {
  if (s.size() != 38 || s[0] != '{' || s[9] != '-' || s[14] != '-' || s[19] != '-' ||
      s[24] != '-' || s[37] != '}')
    throw "GUID must be written as {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  Guid g;
  g.data1 = static_cast<uint32_t>(detail::HexField(s, 1, 8));
  g.data2 = static_cast<uint16_t>(detail::HexField(s, 10, 4));
  g.data3 = static_cast<uint16_t>(detail::HexField(s, 15, 4));
  g.data4[0] = static_cast<uint8_t>(detail::HexField(s, 20, 2));
  g.data4[1] = static_cast<uint8_t>(detail::HexField(s, 22, 2));
  for (size_t i = 0; i < 6; ++i)
    g.data4[2 + i] = static_cast<uint8_t>(detail::HexField(s, 25 + 2 * i, 2));
  return g;
}

}  // namespace qv
