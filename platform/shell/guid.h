// New globally unique identifiers, from libuuid.
#pragma once

#include "qv/guid.h"

namespace shell {

// Fills *out with a new random identifier (version 4). Returns false when
// the platform cannot make one.
bool CoCreateGuid(qv::Guid* out);

}  // namespace shell
