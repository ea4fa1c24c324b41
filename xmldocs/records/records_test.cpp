// Contact and group records and the two list classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qv/dispatch.h"
#include "qvxmlmed/document_errors.h"
#include "records/contact_record.h"
#include "records/group_record.h"
#include "records/record_lists.h"
#include "testing/errors.h"

namespace qvxmlmed {
namespace {

constexpr auto ErrorNumber = testing_support::ErrorNumberOf;

// Every field property of the contact, with its element.
struct ContactField {
  const char* property;
  const char* element;
};
const ContactField kContactFields[] = {
    {"FirstName", "FIRSTNAME"},       {"LastName", "LASTNAME"},         {"Salutation", "SALUTATION"},
    {"Title", "TITLE"},               {"Company", "COMPANY"},           {"Address1", "ADDRESS1"},
    {"Address2", "ADDRESS2"},         {"City", "CITY"},                 {"State", "STATE"},
    {"Zip", "ZIP"},                   {"Phone", "PHONE"},               {"Fax", "FAX"},
    {"Email", "EMAIL"},               {"UserDefined1", "USERDEFINED1"}, {"UserDefined2", "USERDEFINED2"},
    {"UserDefined3", "USERDEFINED3"}, {"UserDefined4", "USERDEFINED4"},
};

TEST(ContactRecordTest, EmptyLoadMakesANewRecord) {
  ContactRecord contact;
  ASSERT_EQ(contact.Load(""), 1);
  EXPECT_EQ(contact.ID(), "");
  EXPECT_EQ(contact.get_Name(), "");
  EXPECT_EQ(contact.get_XML(),
            "<CONTACT><ID/><SALUTATION/><TITLE/><COMPANY/><FIRSTNAME/><LASTNAME/><ADDRESS1/>"
            "<ADDRESS2/><CITY/><STATE/><ZIP/><PHONE/><FAX/><EMAIL/><USERDEFINED1/><USERDEFINED2/>"
            "<USERDEFINED3/><USERDEFINED4/></CONTACT>\n");
  // Each property reads and writes its own element, late bound as the host calls it.
  for (const ContactField& f : kContactFields) {
    EXPECT_EQ(qv::Invoke(contact, f.property, qv::kPropertyGet).ToString(), "") << f.property;
    qv::Invoke(contact, f.property, qv::kPropertyPut, {std::string("v-") + f.element});
  }
  for (const ContactField& f : kContactFields) {
    EXPECT_EQ(qv::Invoke(contact, f.property, qv::kPropertyGet).ToString(), std::string("v-") + f.element);
    EXPECT_EQ(contact.SelectSingleNodeTypedValue(std::string("/CONTACT/") + f.element),
              std::string("v-") + f.element);
  }
  EXPECT_EQ(contact.get_Name(), "v-FIRSTNAME v-LASTNAME");
}

TEST(ContactRecordTest, NameJoinsFirstAndLastName) {
  struct Case {
    const char *first, *last, *name;
  };
  const Case cases[] = {
      {"Ann", "Lee", "Ann Lee"},
      {"", "Lee", "Lee"},
      {"Ann", "", "Ann"},
      {"", "", ""},
      {"  Ann ", " Lee  ", "Ann   Lee"},   // only the ends are trimmed
      {"\tAnn", "Lee\n", "\tAnn Lee\n"},  // and only of spaces
      {"Zoë", "Ærø", "Zoë Ærø"},
  };
  ContactRecord contact;
  ASSERT_EQ(contact.Load(""), 1);
  for (const Case& c : cases) {
    contact.put_FirstName(c.first);
    contact.put_LastName(c.last);
    EXPECT_EQ(contact.get_Name(), c.name) << c.first << "|" << c.last;
  }
}

TEST(ContactRecordTest, ValuesAreStoredAsText) {
  ContactRecord contact;
  ASSERT_EQ(contact.Load(""), 1);
  contact.put_Company("Smith & Sons <Ltd>");
  EXPECT_EQ(contact.get_Company(), "Smith & Sons <Ltd>");
  EXPECT_NE(contact.get_XML().find("<COMPANY>Smith &amp; Sons &lt;Ltd&gt;</COMPANY>"), std::string::npos);
  // What XML gives loads back to the same record.
  ContactRecord copy;
  ASSERT_EQ(copy.Load(contact.get_XML()), 1);
  EXPECT_EQ(copy.get_Company(), "Smith & Sons <Ltd>");
}

TEST(ContactRecordTest, MissingElementsFailWithObjectNotSet) {
  ContactRecord contact;
  // A new object holds nothing yet.
  EXPECT_EQ(ErrorNumber([&] { contact.get_FirstName(); }), qv::err::kObjectNotSet);
  EXPECT_EQ(ErrorNumber([&] { contact.ID(); }), qv::err::kObjectNotSet);
  EXPECT_EQ(contact.get_XML(), "");

  const std::string no_fax = "<CONTACT><ID>7</ID><FIRSTNAME>Ann</FIRSTNAME><LASTNAME>Lee</LASTNAME></CONTACT>";
  ASSERT_EQ(contact.Load(no_fax), 1);
  const std::string before = contact.get_XML();
  EXPECT_EQ(ErrorNumber([&] { contact.get_Fax(); }), qv::err::kObjectNotSet);
  EXPECT_EQ(ErrorNumber([&] { contact.put_Fax("555"); }), qv::err::kObjectNotSet);
  EXPECT_EQ(contact.get_XML(), before);  // a let never creates an element
  EXPECT_EQ(contact.ID(), "7");
  EXPECT_EQ(contact.get_Name(), "Ann Lee");

  // Text XML cannot carry is refused and changes nothing.
  EXPECT_EQ(ErrorNumber([&] { contact.put_FirstName("A\x02"); }), kTextNotStorable);
  EXPECT_EQ(contact.get_XML(), before);

  // A failed load empties the record.
  EXPECT_EQ(contact.Load("<CONTACT>"), -1);
  EXPECT_EQ(ErrorNumber([&] { contact.get_LastName(); }), qv::err::kObjectNotSet);
  EXPECT_EQ(ErrorNumber([&] { contact.get_Name(); }), qv::err::kObjectNotSet);
}

TEST(ContactRecordTest, TheFirstContactIsTheRecord) {
  ContactRecord contact;
  ASSERT_EQ(contact.Load("<ALL><CONTACT><ID>1</ID><CITY>Oslo</CITY></CONTACT>"
                         "<CONTACT><ID>2</ID><CITY>Rome</CITY></CONTACT></ALL>"),
            1);
  EXPECT_EQ(contact.ID(), "1");
  contact.put_City("Bergen");
  EXPECT_EQ(contact.get_City(), "Bergen");
  EXPECT_NE(contact.get_XML().find("<ID>2</ID><CITY>Rome</CITY>"), std::string::npos);
  // The contact selects by element name even when the text holds "/".
  EXPECT_EQ(contact.SelectElements("CONTACT"), 2);
  EXPECT_EQ(contact.SelectElementTypedValue(2, "CITY"), "Rome");
  EXPECT_EQ(contact.SelectElements("ALL/CONTACT"), 0);
}

TEST(GroupRecordTest, EmptyLoadMakesANewRecord) {
  GroupRecord group;
  ASSERT_EQ(group.Load(""), 1);
  EXPECT_EQ(group.get_XML(), "<GROUP><ID/><PARENTID/><DESCRIPTION/><NAME/></GROUP>\n");
  EXPECT_EQ(group.ID(), "");
  group.put_Name("Board & staff");
  group.put_ParentID("12");
  group.put_Description("All of them");
  EXPECT_EQ(group.get_Name(), "Board & staff");
  EXPECT_EQ(group.get_ParentID(), "12");
  EXPECT_EQ(group.get_Description(), "All of them");
  EXPECT_EQ(group.get_XML(),
            "<GROUP><ID/><PARENTID>12</PARENTID><DESCRIPTION>All of them</DESCRIPTION>"
            "<NAME>Board &amp; staff</NAME></GROUP>\n");
}

TEST(GroupRecordTest, ReadsItemsAndTheirAttributes) {
  GroupRecord group;
  ASSERT_EQ(group.Load("<GROUP><ID>3</ID><MEMBERS><M NAME=\"Ann\" ID=\"a1\" X=\"x\">Ann <b>Lee</b></M>"
                       "<M ID=\"b2\"/><M/></MEMBERS></GROUP>"),
            1);
  ASSERT_EQ(group.SelectElements("M"), 3);
  EXPECT_EQ(group.SelectElementID(1), "Ann");  // the first attribute, whatever its name
  EXPECT_EQ(group.SelectElementDescription(1), "a1");
  EXPECT_EQ(group.SelectElementText(1), "Ann Lee");
  EXPECT_EQ(group.SelectElementID(2), "b2");
  EXPECT_EQ(group.SelectElementDescription(2), "");
  EXPECT_EQ(group.SelectElementID(3), "");
  EXPECT_EQ(group.SelectElementDescription(4), "");
  // By path when the text holds "/".
  ASSERT_EQ(group.SelectElements("GROUP/MEMBERS/M[@ID]"), 2);
  EXPECT_EQ(group.SelectElementID(2), "b2");
}

TEST(RecordListTest, LoadsListsAsTheyAre) {
  ContactList contacts;
  GroupList groups;
  ContactRecord contact;
  GroupRecord group;
  struct Case {
    const char* text;
    int32_t list, record;
  };
  const Case cases[] = {
      {"", -1, 1},  // only the records have a template
      {"   ", -1, -1},
      {"<CONTACTS/>", 1, 1},  // records are not checked for what they hold
      {"<CONTACTS>", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(contacts.Load(c.text), c.list) << c.text;
    EXPECT_EQ(groups.Load(c.text), c.list) << c.text;
    EXPECT_EQ(contact.Load(c.text), c.record) << c.text;
    EXPECT_EQ(group.Load(c.text), c.record) << c.text;
  }
}

const char kContactList[] =
    "<CONTACTS>"
    "<CONTACT CONTACTID=\"c1\" KIND=\"p\"><ID>1</ID><NAME>Ann Lee</NAME></CONTACT>"
    "<CONTACT CONTACTID=\"c2\"><ID>2</ID><NAME>Bo Ek</NAME></CONTACT>"
    "<CONTACT><ID>3</ID><NAME>Cy</NAME></CONTACT>"
    "</CONTACTS>";

TEST(RecordListTest, ReadsItemByItem) {
  ContactList contacts;
  GroupList groups;
  for (auto* list : std::vector<qv::Object*>{&contacts, &groups}) {
    auto call = [&](const char* member, std::initializer_list<qv::Variant> args) {
      return qv::Invoke(*list, member, qv::kMethod, args).ToString();
    };
    ASSERT_EQ(call("Load", {kContactList}), "1");
    EXPECT_EQ(call("SelectSingleNodeTypedValue", {"//CONTACT[2]/NAME"}), "Bo Ek");
    ASSERT_EQ(call("SelectElements", {"CONTACT"}), "3");
    EXPECT_EQ(call("SelectElementID", {1}), "c1");
    EXPECT_EQ(call("SelectElementID", {3}), "");
    EXPECT_EQ(call("SelectElementID", {4}), "");
    EXPECT_EQ(call("SelectElementText", {2}), "2Bo Ek");
    EXPECT_EQ(call("SelectElementTypedValue", {3, "NAME"}), "Cy");
    EXPECT_EQ(call("SelectElementTypedValue", {4, "NAME"}), "");
    // "CONTACT/ID" holds a "/": a path from the document, which finds
    // nothing here since CONTACT is not the root...
    EXPECT_EQ(call("SelectElements", {"CONTACT/ID"}), "0");
    EXPECT_EQ(call("SelectElements", {"CONTACTS/CONTACT/ID"}), "3");
    EXPECT_EQ(call("SelectElementText", {3}), "3");
    // ... and a path the engine rejects keeps the list.
    try {
      call("SelectElements", {"CONTACTS/"});
      ADD_FAILURE() << "no error";
    } catch (const qv::Error& e) {
      EXPECT_EQ(e.number(), kXmlEngineFailure);
    }
    EXPECT_EQ(call("SelectElementText", {3}), "3");
  }
}

}  // namespace
}  // namespace qvxmlmed
