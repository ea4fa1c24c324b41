// qvhelper.GUID: new globally unique identifiers as compact text.
#pragma once

#include <string>

#include "qv/object.h"

namespace qvhelper {

class _GUID : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{5B0F3C21-7A11-4C62-8E90-2D4C0A5E0102}");
  static const qv::InterfaceInfo& Describe();

  // 32 upper-case hexadecimal digits (the registry form without braces and
  // hyphens), or "" when no identifier can be made. Never raises.
  virtual std::string Generate() = 0;
};

}  // namespace qvhelper
