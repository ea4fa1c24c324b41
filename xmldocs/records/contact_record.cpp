#include "records/contact_record.h"

#include "qv/dispatch.h"

namespace qvxmlmed {

const qv::InterfaceInfo& _qvxmlcmicontact::Describe() {
  using I = _qvxmlcmicontact;
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<I>("_qvxmlcmicontact")
          .Get<&I::get_XML>("XML")
          .Method<&I::Load>("Load", {"vstrXML"})
          .Method<&I::ID>("ID")
          .Method<&I::SelectSingleNodeTypedValue>("SelectSingleNodeTypedValue", {"vstrSearch"})
          .Method<&I::SelectElements>("SelectElements", {"vstrSearch"})
          .Method<&I::SelectElementTypedValue>("SelectElementTypedValue", {"vlngItem", "vstrSearch"})
          .Put<&I::put_FirstName>("FirstName", {"vstrNewValue"})
          .Get<&I::get_FirstName>("FirstName")
          .Put<&I::put_LastName>("LastName", {"vstrNewValue"})
          .Get<&I::get_LastName>("LastName")
          .Get<&I::get_Name>("Name")
          .Put<&I::put_Salutation>("Salutation", {"vstrNewValue"})
          .Get<&I::get_Salutation>("Salutation")
          .Put<&I::put_Title>("Title", {"vstrNewValue"})
          .Get<&I::get_Title>("Title")
          .Put<&I::put_Company>("Company", {"vstrNewValue"})
          .Get<&I::get_Company>("Company")
          .Put<&I::put_Address1>("Address1", {"vstrNewValue"})
          .Get<&I::get_Address1>("Address1")
          .Put<&I::put_Address2>("Address2", {"vstrNewValue"})
          .Get<&I::get_Address2>("Address2")
          .Put<&I::put_City>("City", {"vstrNewValue"})
          .Get<&I::get_City>("City")
          .Put<&I::put_State>("State", {"vstrNewValue"})
          .Get<&I::get_State>("State")
          .Put<&I::put_Zip>("Zip", {"vstrNewValue"})
          .Get<&I::get_Zip>("Zip")
          .Put<&I::put_Phone>("Phone", {"vstrNewValue"})
          .Get<&I::get_Phone>("Phone")
          .Put<&I::put_Fax>("Fax", {"vstrNewValue"})
          .Get<&I::get_Fax>("Fax")
          .Put<&I::put_Email>("Email", {"vstrNewValue"})
          .Get<&I::get_Email>("Email")
          .Put<&I::put_UserDefined1>("UserDefined1", {"vstrNewValue"})
          .Get<&I::get_UserDefined1>("UserDefined1")
          .Put<&I::put_UserDefined2>("UserDefined2", {"vstrNewValue"})
          .Get<&I::get_UserDefined2>("UserDefined2")
          .Put<&I::put_UserDefined3>("UserDefined3", {"vstrNewValue"})
          .Get<&I::get_UserDefined3>("UserDefined3")
          .Put<&I::put_UserDefined4>("UserDefined4", {"vstrNewValue"})
          .Get<&I::get_UserDefined4>("UserDefined4")
          .Build();
  return info;
}

// Every child piece begins with three spaces; they do not survive the parse,
// which drops whitespace-only text between elements.
const char* const ContactRecord::kTemplate =
    "<CONTACT>"
    "   <ID></ID>"
    "   <SALUTATION></SALUTATION>"
    "   <TITLE></TITLE>"
    "   <COMPANY></COMPANY>"
    "   <FIRSTNAME></FIRSTNAME>"
    "   <LASTNAME></LASTNAME>"
    "   <ADDRESS1></ADDRESS1>"
    "   <ADDRESS2></ADDRESS2>"
    "   <CITY></CITY>"
    "   <STATE></STATE>"
    "   <ZIP></ZIP>"
    "   <PHONE></PHONE>"
    "   <FAX></FAX>"
    "   <EMAIL></EMAIL>"
    "   <USERDEFINED1></USERDEFINED1>"
    "   <USERDEFINED2></USERDEFINED2>"
    "   <USERDEFINED3></USERDEFINED3>"
    "   <USERDEFINED4></USERDEFINED4>"
    "</CONTACT>";

std::string ContactRecord::get_XML() { return core_.Xml(); }

int32_t ContactRecord::Load(const std::string& vstrXML) {
  return core_.LoadText(vstrXML.empty() ? kTemplate : vstrXML);
}

std::string ContactRecord::Field(const char* element) {
  return core_.RequiredTypedValue(std::string("//CONTACT/") + element);
}

void ContactRecord::SetField(const char* element, const std::string& value) {
  core_.SetRequiredText(std::string("//CONTACT/") + element, value);
}

std::string ContactRecord::ID() { return Field("ID"); }

std::string ContactRecord::get_Name() {
  std::string name = get_FirstName() + " " + get_LastName();
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

void ContactRecord::put_FirstName(const std::string& vstrNewValue) { SetField("FIRSTNAME", vstrNewValue); }
std::string ContactRecord::get_FirstName() { return Field("FIRSTNAME"); }
void ContactRecord::put_LastName(const std::string& vstrNewValue) { SetField("LASTNAME", vstrNewValue); }
std::string ContactRecord::get_LastName() { return Field("LASTNAME"); }
void ContactRecord::put_Salutation(const std::string& vstrNewValue) { SetField("SALUTATION", vstrNewValue); }
std::string ContactRecord::get_Salutation() { return Field("SALUTATION"); }
void ContactRecord::put_Title(const std::string& vstrNewValue) { SetField("TITLE", vstrNewValue); }
std::string ContactRecord::get_Title() { return Field("TITLE"); }
void ContactRecord::put_Company(const std::string& vstrNewValue) { SetField("COMPANY", vstrNewValue); }
std::string ContactRecord::get_Company() { return Field("COMPANY"); }
void ContactRecord::put_Address1(const std::string& vstrNewValue) { SetField("ADDRESS1", vstrNewValue); }
std::string ContactRecord::get_Address1() { return Field("ADDRESS1"); }
void ContactRecord::put_Address2(const std::string& vstrNewValue) { SetField("ADDRESS2", vstrNewValue); }
std::string ContactRecord::get_Address2() { return Field("ADDRESS2"); }
void ContactRecord::put_City(const std::string& vstrNewValue) { SetField("CITY", vstrNewValue); }
std::string ContactRecord::get_City() { return Field("CITY"); }
void ContactRecord::put_State(const std::string& vstrNewValue) { SetField("STATE", vstrNewValue); }
std::string ContactRecord::get_State() { return Field("STATE"); }
void ContactRecord::put_Zip(const std::string& vstrNewValue) { SetField("ZIP", vstrNewValue); }
std::string ContactRecord::get_Zip() { return Field("ZIP"); }
void ContactRecord::put_Phone(const std::string& vstrNewValue) { SetField("PHONE", vstrNewValue); }
std::string ContactRecord::get_Phone() { return Field("PHONE"); }
void ContactRecord::put_Fax(const std::string& vstrNewValue) { SetField("FAX", vstrNewValue); }
std::string ContactRecord::get_Fax() { return Field("FAX"); }
void ContactRecord::put_Email(const std::string& vstrNewValue) { SetField("EMAIL", vstrNewValue); }
std::string ContactRecord::get_Email() { return Field("EMAIL"); }
void ContactRecord::put_UserDefined1(const std::string& vstrNewValue) { SetField("USERDEFINED1", vstrNewValue); }
std::string ContactRecord::get_UserDefined1() { return Field("USERDEFINED1"); }
void ContactRecord::put_UserDefined2(const std::string& vstrNewValue) { SetField("USERDEFINED2", vstrNewValue); }
std::string ContactRecord::get_UserDefined2() { return Field("USERDEFINED2"); }
void ContactRecord::put_UserDefined3(const std::string& vstrNewValue) { SetField("USERDEFINED3", vstrNewValue); }
std::string ContactRecord::get_UserDefined3() { return Field("USERDEFINED3"); }
void ContactRecord::put_UserDefined4(const std::string& vstrNewValue) { SetField("USERDEFINED4", vstrNewValue); }
std::string ContactRecord::get_UserDefined4() { return Field("USERDEFINED4"); }

}  // namespace qvxmlmed
