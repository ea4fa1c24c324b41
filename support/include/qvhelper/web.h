// qvhelper.Web: opens an address with the desktop's associated program.
#pragma once

#include <string>

#include "qv/bool.h"
#include "qv/object.h"

namespace qvhelper {

class _Web : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{5B0F3C21-7A11-4C62-8E90-2D4C0A5E0103}");
  static const qv::InterfaceInfo& Describe();

  // Opens URL (an address or a file) unchanged; True when the opener
  // started and succeeded, False otherwise. Never raises.
  virtual qv::Bool OpenBrowser(const std::string& URL) = 0;
};

}  // namespace qvhelper
