#include "utilities/guid_generator.h"

#include <cstdio>

#include "qv/dispatch.h"
#include "shell/guid.h"

namespace qvhelper {

const qv::InterfaceInfo& _GUID::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_GUID>("_GUID").Method<&_GUID::Generate>("Generate").Build();
  return info;
}

std::string GuidGenerator::Generate() {
  qv::Guid g;
  if (!shell::CoCreateGuid(&g)) return {};
  char buf[33];
  int n = std::snprintf(buf, sizeof buf, "%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", g.data1,
                        g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3],
                        g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return n == 32 ? std::string(buf, 32) : std::string();
}

}  // namespace qvhelper
