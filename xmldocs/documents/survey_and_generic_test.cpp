// qvxmlsurvey and qvXMLVorn, early and late bound.
#include <gtest/gtest.h>

#include <string>

#include "documents/generic_document.h"
#include "documents/survey_document.h"
#include "qv/dispatch.h"
#include "qvxmlmed/document_errors.h"
#include "testing/process.h"

namespace qvxmlmed {
namespace {

const char kSurvey[] =
    "<?xml version=\"1.0\"?>\n"
    "<qvsurvey>\n"
    "  <survey>\n"
    "    <name>Staff survey</name>\n"
    "    <question id=\"q1\"><text>How are you?</text><type>open</type></question>\n"
    "    <question id=\"q2\"><text>Rate us</text><type>scale</type></question>\n"
    "  </survey>\n"
    "</qvsurvey>\n";

TEST(SurveyDocumentTest, LoadsAFileAndAnswersQueries) {
  const std::string path = testing_support::MakeTempDir("survey") + "/staff.qvs";
  testing_support::WriteFile(path, kSurvey);
  SurveyDocument survey;
  ASSERT_EQ(survey.Load(path), 1);
  EXPECT_EQ(survey.Name(), "Staff survey");
  EXPECT_EQ(survey.SelectSingleNodeTypedValue("//question[2]/@id"), "q2");
  ASSERT_EQ(survey.SelectElements("question"), 2);
  EXPECT_EQ(survey.SelectElementTypedValue(1, "text"), "How are you?");
  EXPECT_EQ(survey.SelectElementTypedValue(2, "type"), "scale");
  EXPECT_EQ(survey.SelectElementTypedValue(2, "@id"), "q2");
  EXPECT_EQ(survey.SelectElements("survey/question"), 0);  // a name, not a path

  // A path that is not there: -1, and the document is empty.
  EXPECT_EQ(survey.Load(path + ".missing"), -1);
  EXPECT_EQ(survey.SelectSingleNodeTypedValue("//name"), "");
  EXPECT_EQ(survey.SelectElements("question"), 0);
  EXPECT_EQ(survey.SelectElementTypedValue(1, "text"), "");
  try {
    survey.Name();
    ADD_FAILURE() << "Name of an empty document";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.number(), qv::err::kObjectNotSet);
  }
}

TEST(GenericDocumentTest, LoadsTextAndFilesAndWritesThemOut) {
  GenericDocument doc;
  EXPECT_EQ(doc.XML(), "");
  EXPECT_EQ(doc.LoadXML("<empty/>"), 1);
  EXPECT_EQ(doc.XML(), "<empty/>\n");
  EXPECT_EQ(doc.LoadXML("<open>"), -1);
  EXPECT_EQ(doc.XML(), "");  // also after an earlier success

  const std::string path = testing_support::MakeTempDir("vorn") + "/doc.xml";
  testing_support::WriteFile(path, kSurvey);
  ASSERT_EQ(doc.Load(path), 1);
  EXPECT_EQ(doc.XML(),
            "<?xml version=\"1.0\"?>\n<qvsurvey><survey><name>Staff survey</name>"
            "<question id=\"q1\"><text>How are you?</text><type>open</type></question>"
            "<question id=\"q2\"><text>Rate us</text><type>scale</type></question>"
            "</survey></qvsurvey>\n");
  EXPECT_EQ(doc.SelectElements("question"), 2);
  EXPECT_EQ(doc.SelectElementTypedValue(2, "text"), "Rate us");
  EXPECT_EQ(doc.SelectElements("survey/question"), 0);
}

TEST(GenericDocumentTest, RootPrefixAndGetElement) {
  GenericDocument doc;
  ASSERT_EQ(doc.LoadXML("<ROOT><CONTACTS><ID>5</ID><NAME>Ann</NAME></CONTACTS>"
                        "<SURVEY><ID>9</ID></SURVEY><AB><ID>ab</ID></AB><_1><ID>one</ID></_1></ROOT>"),
            1);
  // Before any XMLRootNode the name is looked up from the document.
  EXPECT_EQ(doc.GetElement("ROOT"), "5Ann9abone");
  EXPECT_EQ(doc.GetElement("CONTACTS"), "");

  struct Case {
    qv::Variant root;
    const char* name;
    const char* want;
  };
  const Case cases[] = {
      {"CONTACTS", "ID", "5"},
      {"CONTACTS", "NAME", "Ann"},
      {"/SURVEY/", "ID", "9"},          // slashes removed
      {"A/B", "ID", "ab"},              // ... also inside
      {"CONTACTS", "MISSING", ""},      // no node
      {"CONTACTS", "ID[", ""},          // not XPath: empty, not an error
      {"CONTACTS", "ID | //NAME", "5"}, // joined as given
      {"", "ID", ""},                   // "///ID" is not XPath
      {qv::Variant(), "ID", ""},        // Empty: same
  };
  for (const Case& c : cases) {
    doc.put_XMLRootNode(c.root);
    EXPECT_EQ(doc.GetElement(c.name), c.want) << c.root.ToString() << " " << c.name;
  }
  // Values that are not text are converted to it.
  ASSERT_EQ(doc.LoadXML("<r><True><ID>t</ID></True></r>"), 1);
  doc.put_XMLRootNode(qv::Variant(qv::True));
  EXPECT_EQ(doc.GetElement("ID"), "t");
  doc.put_XMLRootNode(qv::Variant(int32_t{5}));  // "//5/ID" is not XPath
  EXPECT_EQ(doc.GetElement("ID"), "");
  try {
    doc.put_XMLRootNode(qv::Variant::Null());
    ADD_FAILURE() << "Null root";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.number(), qv::err::kInvalidUseOfNull);
  }
  // Other queries still raise for what the engine rejects.
  EXPECT_THROW(doc.SelectSingleNodeTypedValue("//ID["), qv::Error);
}

TEST(GenericDocumentTest, LateBoundCalls) {
  GenericDocument doc;
  EXPECT_EQ(qv::Invoke(doc, "loadxml", qv::kMethod, {"<R><A>1</A></R>"}).ToLong(), 1);
  qv::Invoke(doc, "XMLRootNode", qv::kPropertyPut, {"R"});
  EXPECT_EQ(qv::Invoke(doc, "GetElement", qv::kMethod, {"A"}).ToString(), "1");
  EXPECT_EQ(qv::Invoke(doc, "SelectElements", qv::kMethod, {"A"}).ToLong(), 1);
  EXPECT_EQ(qv::Invoke(doc, "SelectElementTypedValue", qv::kMethod, {"1", "."}).ToString(), "1");
  try {
    qv::Invoke(doc, "SelectSingleNodeTypedValue", qv::kMethod, {"//["});
    ADD_FAILURE() << "no error";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.number(), kXmlEngineFailure);
    EXPECT_EQ(e.source(), kXmlEngineSource);
  }
}

}  // namespace
}  // namespace qvxmlmed
