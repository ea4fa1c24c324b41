// qvxmlmed.qvxmlcmigrouplist: a list of contact groups, read item by item
// (members in qvxmlmed/record_list.h).
#pragma once

#include "qvxmlmed/record_list.h"

namespace qvxmlmed {

class _qvxmlcmigrouplist : public RecordListMembers {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7C3D1E52-2B6F-4F1A-A3C4-5E6F70810204}");
  static const qv::InterfaceInfo& Describe();
};

}  // namespace qvxmlmed
