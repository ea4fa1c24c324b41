// Web: the qvhelper.Web class.
#pragma once

#include "qvhelper/web.h"

namespace qvhelper {

class Web final : public qv::Implements<_Web> {
 public:
  qv::Bool OpenBrowser(const std::string& URL) override;
};

}  // namespace qvhelper
