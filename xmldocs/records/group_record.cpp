#include "records/group_record.h"

#include "qv/dispatch.h"

namespace qvxmlmed {

const qv::InterfaceInfo& _qvxmlcmigroup::Describe() {
  using I = _qvxmlcmigroup;
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<I>("_qvxmlcmigroup")
          .Get<&I::get_XML>("XML")
          .Method<&I::Load>("Load", {"vstrXML"})
          .Method<&I::SelectSingleNodeTypedValue>("SelectSingleNodeTypedValue", {"vstrSearch"})
          .Method<&I::SelectElements>("SelectElements", {"vstrSearch"})
          .Method<&I::SelectElementTypedValue>("SelectElementTypedValue", {"vlngItem", "vstrSearch"})
          .Method<&I::SelectElementText>("SelectElementText", {"vlngItem"})
          .Method<&I::SelectElementID>("SelectElementID", {"vlngItem"})
          .Method<&I::SelectElementDescription>("SelectElementDescription", {"vlngItem"})
          .Method<&I::ID>("ID")
          .Put<&I::put_Name>("Name", {"vstrNewValue"})
          .Get<&I::get_Name>("Name")
          .Put<&I::put_ParentID>("ParentID", {"vstrNewValue"})
          .Get<&I::get_ParentID>("ParentID")
          .Put<&I::put_Description>("Description", {"vstrNewValue"})
          .Get<&I::get_Description>("Description")
          .Build();
  return info;
}

// Built as the contact template is: three spaces before every child piece.
const char* const GroupRecord::kTemplate =
    "<GROUP>"
    "   <ID></ID>"
    "   <PARENTID></PARENTID>"
    "   <DESCRIPTION></DESCRIPTION>"
    "   <NAME></NAME>"
    "</GROUP>";

std::string GroupRecord::get_XML() { return core_.Xml(); }

int32_t GroupRecord::Load(const std::string& vstrXML) {
  return core_.LoadText(vstrXML.empty() ? kTemplate : vstrXML);
}

std::string GroupRecord::SelectElementText(int32_t vlngItem) { return core_.SelectElementText(vlngItem); }
std::string GroupRecord::SelectElementID(int32_t vlngItem) { return core_.SelectElementAttribute(vlngItem, 0); }
std::string GroupRecord::SelectElementDescription(int32_t vlngItem) {
  return core_.SelectElementAttribute(vlngItem, 1);
}

std::string GroupRecord::ID() { return core_.RequiredTypedValue("//GROUP/ID"); }
void GroupRecord::put_Name(const std::string& v) { core_.SetRequiredText("//GROUP/NAME", v); }
std::string GroupRecord::get_Name() { return core_.RequiredTypedValue("//GROUP/NAME"); }
void GroupRecord::put_ParentID(const std::string& v) { core_.SetRequiredText("//GROUP/PARENTID", v); }
std::string GroupRecord::get_ParentID() { return core_.RequiredTypedValue("//GROUP/PARENTID"); }
void GroupRecord::put_Description(const std::string& v) { core_.SetRequiredText("//GROUP/DESCRIPTION", v); }
std::string GroupRecord::get_Description() { return core_.RequiredTypedValue("//GROUP/DESCRIPTION"); }

}  // namespace qvxmlmed
