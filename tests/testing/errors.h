// The error a call raises, for tables of failing cases.
#pragma once

#include <cstdint>
#include <functional>

#include "qv/error.h"

namespace testing_support {

// The qv::Error that `call` raises; error 0 "nothing raised" when it raises
// none.
inline qv::Error ErrorRaisedBy(const std::function<void()>& call) {
  try {
    call();
  } catch (const qv::Error& e) {
    return e;
  }
  return qv::Error(0, "", "nothing raised");
}

// The number of the qv::Error that `call` raises, or 0 when it raises none.
inline int32_t ErrorNumberOf(const std::function<void()>& call) {
  return ErrorRaisedBy(call).number();
}

}  // namespace testing_support
