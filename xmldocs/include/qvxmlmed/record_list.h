// The members of the two list interfaces, _qvxmlcmicontactlist and
// _qvxmlcmigrouplist, which have the same members in the same order.
//
// A list text is the host's own; no element names are fixed. Load parses it
// as it is (no template: empty text gives -1). Items are chosen with
// SelectElements, by name or by path as qvxmlcmigroup.SelectElements; per
// item, SelectElementText gives its text, SelectElementID its first
// attribute's value (the item's identifier) and SelectElementTypedValue any
// value below it. Loads, queries and their errors behave as told in
// qvxmlmed/qvxmlsurvey.h.
#pragma once

#include <cstdint>
#include <string>

#include "qv/object.h"

namespace qvxmlmed {

class RecordListMembers : public qv::Object {
 public:
  virtual int32_t Load(const std::string& vstrXML) = 0;
  virtual std::string SelectSingleNodeTypedValue(const std::string& vstrSearch) = 0;
  virtual int32_t SelectElements(const std::string& vstrSearch) = 0;
  virtual std::string SelectElementText(int32_t vlngItem) = 0;
  virtual std::string SelectElementID(int32_t vlngItem) = 0;
  virtual std::string SelectElementTypedValue(int32_t vlngItem, const std::string& vstrSearch) = 0;
};

}  // namespace qvxmlmed
