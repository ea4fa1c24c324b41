#include "qv/guid.h"

#include <cstdio>

namespace qv {

std::string Guid::ToString() const {
  char buf[39];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2,
                data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6],
                data4[7]);
  return buf;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
  std::string braced;
  if (text.size() == 36)
    braced = "{" + std::string(text) + "}";
  else if (text.size() == 38)
    braced = std::string(text);
  else
    return std::nullopt;
  try {
    return MakeGuid(braced);
  } catch (const char*) {
    return std::nullopt;
  }
}

}  // namespace qv
