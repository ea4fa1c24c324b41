#include "records/record_lists.h"

#include "qv/dispatch.h"

namespace qvxmlmed {

namespace {

template <class I>
qv::InterfaceInfo DescribeList(const char* name) {
  using M = RecordListMembers;
  return qv::InterfaceBuilder<I>(name)
      .template Method<&M::Load>("Load", {"vstrXML"})
      .template Method<&M::SelectSingleNodeTypedValue>("SelectSingleNodeTypedValue", {"vstrSearch"})
      .template Method<&M::SelectElements>("SelectElements", {"vstrSearch"})
      .template Method<&M::SelectElementText>("SelectElementText", {"vlngItem"})
      .template Method<&M::SelectElementID>("SelectElementID", {"vlngItem"})
      .template Method<&M::SelectElementTypedValue>("SelectElementTypedValue", {"vlngItem", "vstrSearch"})
      .Build();
}

}  // namespace

const qv::InterfaceInfo& _qvxmlcmicontactlist::Describe() {
  static const qv::InterfaceInfo info = DescribeList<_qvxmlcmicontactlist>("_qvxmlcmicontactlist");
  return info;
}

const qv::InterfaceInfo& _qvxmlcmigrouplist::Describe() {
  static const qv::InterfaceInfo info = DescribeList<_qvxmlcmigrouplist>("_qvxmlcmigrouplist");
  return info;
}

}  // namespace qvxmlmed
