// GuidGenerator: the qvhelper.GUID class.
#pragma once

#include "qvhelper/guid.h"

namespace qvhelper {

class GuidGenerator final : public qv::Implements<_GUID> {
 public:
  std::string Generate() override;
};

}  // namespace qvhelper
