// qvwinmed.HookLibrary: the hook library object. A client keeps one for as
// long as it uses hooks; it tells which implementation hooks get.
#pragma once

#include <string>

#include "qv/object.h"

namespace qvwinmed {

class _HookLibrary : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{3E8C51A0-6B2D-4F17-9A44-1C7E0D5B0103}");
  static const qv::InterfaceInfo& Describe();

  // "x11" or "memory": what $QV_DESKTOP selects for hooks created now.
  // Raises 5 when $QV_DESKTOP holds anything else.
  virtual std::string get_Implementation() = 0;
};

}  // namespace qvwinmed
