// RecordList: the qvxmlmed.qvxmlcmicontactlist and qvxmlcmigrouplist
// classes, which differ only in their interface.
#pragma once

#include <string>

#include "documents/document_class.h"
#include "qvxmlmed/qvxmlcmicontactlist.h"
#include "qvxmlmed/qvxmlcmigrouplist.h"

namespace qvxmlmed {

template <class I>
class RecordList final : public DocumentClass<I, DocumentCore::SelectBy::kNameOrPath> {
 public:
  int32_t Load(const std::string& vstrXML) override { return this->core_.LoadText(vstrXML); }
  std::string SelectElementText(int32_t vlngItem) override {
    return this->core_.SelectElementText(vlngItem);
  }
  std::string SelectElementID(int32_t vlngItem) override {
    return this->core_.SelectElementAttribute(vlngItem, 0);
  }
};

using ContactList = RecordList<_qvxmlcmicontactlist>;
using GroupList = RecordList<_qvxmlcmigrouplist>;

}  // namespace qvxmlmed
