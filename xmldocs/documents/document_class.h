// DocumentClass: the members every document class forwards to its core.
//
// A class of interface I derives from DocumentClass<I, variant of
// SelectElements> and adds its own members; the core is its one field.
#pragma once

#include <cstdint>
#include <string>

#include "documents/document_core.h"
#include "qv/object.h"

namespace qvxmlmed {

template <class I, DocumentCore::SelectBy kSelectBy>
class DocumentClass : public qv::Implements<I> {
 public:
  std::string SelectSingleNodeTypedValue(const std::string& vstrSearch) override {
    return core_.SelectSingleNodeTypedValue(vstrSearch);
  }
  int32_t SelectElements(const std::string& vstrSearch) override {
    return core_.SelectElements(vstrSearch, kSelectBy);
  }
  std::string SelectElementTypedValue(int32_t vlngItem, const std::string& vstrSearch) override {
    return core_.SelectElementTypedValue(vlngItem, vstrSearch);
  }

 protected:
  DocumentCore core_;
};

}  // namespace qvxmlmed
