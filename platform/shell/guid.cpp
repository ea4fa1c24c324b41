#include "shell/guid.h"

#include <uuid/uuid.h>

namespace shell {

bool CoCreateGuid(qv::Guid* out) {
  uuid_t u;
  uuid_generate_random(u);
  // libuuid gives the 16 bytes in the network order of RFC 4122, the same
  // order in which the fields are written as text.
  out->data1 = (uint32_t{u[0]} << 24) | (uint32_t{u[1]} << 16) | (uint32_t{u[2]} << 8) | u[3];
  out->data2 = static_cast<uint16_t>((u[4] << 8) | u[5]);
  out->data3 = static_cast<uint16_t>((u[6] << 8) | u[7]);
  for (int i = 0; i < 8; ++i) out->data4[static_cast<size_t>(i)] = u[8 + i];
  return true;
}

}  // namespace shell
