#include "documents/dom_error.h"

namespace qvxmlmed::xml {

qv::Error EngineFailure(std::string description) {
  // libxml2's messages end with a line break.
  while (!description.empty() && (description.back() == '\n' || description.back() == ' '))
    description.pop_back();
  return qv::Error(kXmlEngineFailure, kXmlEngineSource, std::move(description));
}

qv::Error OutOfMemory() { return qv::Error::Runtime(qv::err::kOutOfMemory); }

}  // namespace qvxmlmed::xml
