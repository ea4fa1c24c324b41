// Every document class publishes its members in the documented order, as
// late-bound and early-bound callers rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/generic_document.h"
#include "documents/survey_document.h"
#include "qv/dispatch.h"
#include "records/contact_record.h"
#include "records/group_record.h"
#include "records/record_lists.h"

namespace qvxmlmed {
namespace {

// "kind Name" for every member, in interface order.
std::vector<std::string> Members(const qv::InterfaceInfo& info) {
  std::vector<std::string> out;
  for (const qv::MemberInfo& m : info.members()) {
    const char* kind = m.kind == qv::kMethod ? "method" : m.kind == qv::kPropertyGet ? "get" : "let";
    out.push_back(std::string(kind) + " " + m.name);
  }
  return out;
}

TEST(MemberOrderTest, DocumentClasses) {
  using List = std::vector<std::string>;
  EXPECT_EQ(Members(_qvxmlsurvey::Describe()),
            (List{"method Load", "method Name", "method SelectSingleNodeTypedValue",
                  "method SelectElements", "method SelectElementTypedValue"}));
  EXPECT_EQ(Members(_qvXMLVorn::Describe()),
            (List{"method LoadXML", "method Load", "method XML", "let XMLRootNode", "method GetElement",
                  "method SelectSingleNodeTypedValue", "method SelectElements",
                  "method SelectElementTypedValue"}));

  List contact = {"get XML",       "method Load",  "method ID",     "method SelectSingleNodeTypedValue",
                  "method SelectElements",        "method SelectElementTypedValue",
                  "let FirstName", "get FirstName", "let LastName", "get LastName", "get Name"};
  for (const char* f : {"Salutation", "Title", "Company", "Address1", "Address2", "City", "State",
                        "Zip", "Phone", "Fax", "Email", "UserDefined1", "UserDefined2",
                        "UserDefined3", "UserDefined4"}) {
    contact.push_back(std::string("let ") + f);
    contact.push_back(std::string("get ") + f);
  }
  EXPECT_EQ(Members(_qvxmlcmicontact::Describe()), contact);
  EXPECT_EQ(Members(_qvxmlcmigroup::Describe()),
            (List{"get XML", "method Load", "method SelectSingleNodeTypedValue", "method SelectElements",
                  "method SelectElementTypedValue", "method SelectElementText", "method SelectElementID",
                  "method SelectElementDescription", "method ID", "let Name", "get Name",
                  "let ParentID", "get ParentID", "let Description", "get Description"}));

  const List list = {"method Load",       "method SelectSingleNodeTypedValue", "method SelectElements",
                     "method SelectElementText", "method SelectElementID",
                     "method SelectElementTypedValue"};
  EXPECT_EQ(Members(_qvxmlcmicontactlist::Describe()), list);
  EXPECT_EQ(Members(_qvxmlcmigrouplist::Describe()), list);
  EXPECT_EQ(_qvxmlcmicontactlist::Describe().name(), "_qvxmlcmicontactlist");
  EXPECT_EQ(_qvxmlcmigrouplist::Describe().name(), "_qvxmlcmigrouplist");
  EXPECT_NE(_qvxmlcmicontactlist::kIID, _qvxmlcmigrouplist::kIID);
}

}  // namespace
}  // namespace qvxmlmed
