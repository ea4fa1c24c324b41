// The document core: loads, write-out, queries, the element list, lets.
#include "documents/document_core.h"

#include <gtest/gtest.h>

#include <limits>

#include "qv/error.h"
#include "qvxmlmed/document_errors.h"
#include "testing/errors.h"

namespace qvxmlmed {
namespace {

using By = DocumentCore::SelectBy;

constexpr auto ErrorOf = testing_support::ErrorRaisedBy;

TEST(DocumentCoreTest, LoadsTextAndReportsFailureAsMinusOne) {
  struct Case {
    const char* text;
    int32_t result;
  };
  const Case cases[] = {
      {"<a/>", 1},
      {"<?xml version=\"1.0\"?>\n<a>x</a>", 1},
      {"<a>", -1},             // never closed
      {"", -1},                // nothing
      {"   ", -1},             // spaces only
      {"<a/><b/>", -1},        // two roots
      {"<p:a/>", -1},          // undeclared namespace prefix
      {"<a>&nbsp;</a>", -1},   // undeclared entity
      {"<a>\x01</a>", -1},     // not an XML character
      {"<a>\xC3</a>", -1},     // not UTF-8
      {"<!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b EMPTY>]><a><b/></a>", 1},
      {"<!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b EMPTY>]><a/>", -1},  // fails its DTD
      {"<!DOCTYPE a><a/>", -1},  // a declaration that declares nothing: a is undeclared
  };
  for (const Case& c : cases) {
    DocumentCore core;
    EXPECT_EQ(core.LoadText(c.text), c.result) << c.text;
  }
}

TEST(DocumentCoreTest, TextIsUnicodeWhateverItsDeclarationSays) {
  DocumentCore core;
  ASSERT_EQ(core.LoadText("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Zoë</a>"), 1);
  EXPECT_EQ(core.SelectSingleNodeTypedValue("/a"), "Zoë");
  EXPECT_EQ(core.Xml(), "<?xml version=\"1.0\"?>\n<a>Zoë</a>\n");
}

TEST(DocumentCoreTest, FailedLoadLeavesTheDocumentEmpty) {
  DocumentCore core;
  ASSERT_EQ(core.LoadText("<a><b>x</b></a>"), 1);
  ASSERT_EQ(core.LoadText("<a>"), -1);
  EXPECT_EQ(core.Xml(), "");
  EXPECT_EQ(core.SelectSingleNodeTypedValue("//b"), "");
  EXPECT_EQ(core.SelectElements("b", By::kName), 0);
  EXPECT_EQ(ErrorOf([&] { core.RequiredTypedValue("//b"); }).number(), qv::err::kObjectNotSet);
}

TEST(DocumentCoreTest, WritesTheDocumentOut) {
  struct Case {
    const char *in, *out;
  };
  const Case cases[] = {
      {"<a><b>x &amp; y</b><c/></a>", "<a><b>x &amp; y</b><c/></a>\n"},
      {"<a>\n  <b/>\n  <c> </c>\n</a>", "<a><b/><c> </c></a>\n"},  // blanks between elements go
      {"<a>x <b/> y</a>", "<a>x <b/> y</a>\n"},                       // mixed content stays
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><a/>",
       "<?xml version=\"1.0\" standalone=\"yes\"?>\n<a/>\n"},
      {"<!--c--><a b=\"1\" c='&quot;'/>", "<!--c-->\n<a b=\"1\" c=\"&quot;\"/>\n"},
      {"<!DOCTYPE r [<!ENTITY co \"Acme &amp; Co\"><!ELEMENT r (#PCDATA)>]><r>&co;</r>",
       "<!DOCTYPE r [\n<!ENTITY co \"Acme &amp; Co\">\n<!ELEMENT r (#PCDATA)>\n]>\n<r>Acme &amp; Co</r>\n"},
  };
  for (const Case& c : cases) {
    DocumentCore core;
    ASSERT_EQ(core.LoadText(c.in), 1) << c.in;
    EXPECT_EQ(core.Xml(), c.out) << c.in;
  }
  EXPECT_EQ(DocumentCore().Xml(), "");
}

const char kSurvey[] =
    "<survey id=\"7\">"
    "<name>Staff <b>2024</b></name>"
    "<!--not text-->"
    "<q n=\"1\" kind=\"open\"><text>Why?</text><a>Because</a></q>"
    "<q n=\"2\"><text>When?</text><![CDATA[<now>]]></q>"
    "<q><text/></q>"
    "</survey>";

TEST(DocumentCoreTest, SingleNodeQueriesGiveTheFirstNodesText) {
  DocumentCore core;
  ASSERT_EQ(core.LoadText(kSurvey), 1);
  struct Case {
    const char *expr, *want;
  };
  const Case cases[] = {
      {"//name", "Staff 2024"},  // descendants run together
      {"/survey/@id", "7"},
      {"//q[2]", "When?<now>"},  // CDATA is text
      {"//q/text", "Why?"},      // first in document order
      {"//q[@n='2']/text/text()", "When?"},
      {"//comment()", "not text"},
      {"//q[3]/text", ""},  // empty element
      {"//nothing", ""},    // no node: tolerant
      {"survey/name", "Staff 2024"},  // relative to the document
  };
  for (const Case& c : cases) EXPECT_EQ(core.SelectSingleNodeTypedValue(c.expr), c.want) << c.expr;
}

TEST(DocumentCoreTest, ExpressionsTheEngineRejectsRaiseItsError) {
  DocumentCore loaded, empty;
  ASSERT_EQ(loaded.LoadText(kSurvey), 1);
  // Some are found while compiling, some only while evaluating; an empty
  // document rejects them all the same.
  for (const char* expr : {"//q[", "q/", "///", "", "count(//q)", "no-such-fn(1)", "p:q", "$v"}) {
    for (DocumentCore* core : {&loaded, &empty}) {
      qv::Error e = ErrorOf([&] { core->SelectSingleNodeTypedValue(expr); });
      EXPECT_EQ(e.number(), kXmlEngineFailure) << expr;
      EXPECT_EQ(e.source(), "libxml2") << expr;
      EXPECT_FALSE(e.description().empty()) << expr;
    }
  }
  EXPECT_EQ(loaded.TypedValueOrEmpty("//q["), "");
  EXPECT_EQ(loaded.TypedValueOrEmpty("//q/text"), "Why?");
}

TEST(DocumentCoreTest, SelectsElementsByNameOrPathAndReadsItems) {
  DocumentCore core;
  ASSERT_EQ(core.LoadText(kSurvey), 1);
  struct Case {
    const char* search;
    By by;
    int32_t count;
    const char* first_text;
  };
  const Case cases[] = {
      {"q", By::kName, 3, "Why?Because"},
      {"text", By::kNameOrPath, 3, "Why?"},
      {"*", By::kName, 10, "Staff 2024Why?BecauseWhen?<now>"},  // every element, the root first
      {"Q", By::kName, 0, ""},                                    // names match with case
      {"survey/q", By::kName, 0, ""},                             // a name, "/" and all
      {"survey/q", By::kNameOrPath, 3, "Why?Because"},
      {"//q/@n", By::kNameOrPath, 2, "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core.SelectElements(c.search, c.by), c.count) << c.search;
    EXPECT_EQ(core.SelectElementText(1), c.first_text) << c.search;
  }

  ASSERT_EQ(core.SelectElements("q", By::kName), 3);
  EXPECT_EQ(core.SelectElementTypedValue(2, "text"), "When?");
  EXPECT_EQ(core.SelectElementTypedValue(1, "@kind"), "open");
  EXPECT_EQ(core.SelectElementTypedValue(1, "/survey/name/b"), "2024");  // from the root
  EXPECT_EQ(core.SelectElementTypedValue(3, "@n"), "");
  EXPECT_EQ(core.SelectElementAttribute(1, 0), "1");
  EXPECT_EQ(core.SelectElementAttribute(1, 1), "open");
  EXPECT_EQ(core.SelectElementAttribute(1, 2), "");
  EXPECT_EQ(core.SelectElementAttribute(3, 0), "");  // no attributes
  EXPECT_EQ(ErrorOf([&] { core.SelectElementTypedValue(1, "text["); }).number(), kXmlEngineFailure);
}

TEST(DocumentCoreTest, ItemsOutsideTheListGiveEmptyText) {
  DocumentCore core;
  ASSERT_EQ(core.LoadText(kSurvey), 1);
  // Before any SelectElements there is no list.
  EXPECT_EQ(core.SelectElementText(1), "");
  EXPECT_EQ(core.SelectElementTypedValue(1, "text"), "");
  ASSERT_EQ(core.SelectElements("q", By::kName), 3);
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  for (int32_t item : {0, -1, 4, kMin + 1, std::numeric_limits<int32_t>::max()}) {
    EXPECT_EQ(core.SelectElementText(item), "") << item;
    EXPECT_EQ(core.SelectElementAttribute(item, 0), "") << item;
    // With no item the expression is never looked at.
    EXPECT_EQ(core.SelectElementTypedValue(item, "text["), "") << item;
  }
  for (auto call : {+[](DocumentCore& c) { c.SelectElementText(kMin); },
                    +[](DocumentCore& c) { c.SelectElementAttribute(kMin, 1); },
                    +[](DocumentCore& c) { c.SelectElementTypedValue(kMin, "a"); }}) {
    EXPECT_EQ(ErrorOf([&] { call(core); }).number(), qv::err::kOverflow);
  }
  EXPECT_EQ(core.SelectElements("none", By::kName), 0);
  EXPECT_EQ(core.SelectElementText(1), "");
}

TEST(DocumentCoreTest, FailedPathSelectionKeepsTheList) {
  DocumentCore core;
  ASSERT_EQ(core.LoadText(kSurvey), 1);
  ASSERT_EQ(core.SelectElements("q", By::kName), 3);
  for (const char* bad : {"survey/", "count(survey/q)"}) {
    EXPECT_EQ(ErrorOf([&] { core.SelectElements(bad, By::kNameOrPath); }).number(), kXmlEngineFailure);
    EXPECT_EQ(core.SelectElementTypedValue(2, "text"), "When?") << bad;
  }
}

TEST(DocumentCoreTest, TheListOutlivesALoadOfAnotherDocument) {
  DocumentCore core;
  ASSERT_EQ(core.LoadText(kSurvey), 1);
  ASSERT_EQ(core.SelectElements("q", By::kName), 3);
  ASSERT_EQ(core.LoadText("<other><q>new</q></other>"), 1);
  // The list still holds the items of the first document, safely.
  EXPECT_EQ(core.SelectElementTypedValue(2, "text"), "When?");
  EXPECT_EQ(core.SelectElementTypedValue(1, "/survey/@id"), "7");
  ASSERT_EQ(core.LoadText("<broken"), -1);
  EXPECT_EQ(core.SelectElementText(1), "Why?Because");
  EXPECT_EQ(core.SelectElements("q", By::kName), 0);
}

TEST(DocumentCoreTest, SetsTextAsTextAndOnlyOnExistingNodes) {
  DocumentCore core;
  ASSERT_EQ(core.LoadText("<r><n>old<i>x</i></n><m/></r>"), 1);
  core.SetRequiredText("//n", "A & <B> \"c\"\r\n");
  EXPECT_EQ(core.RequiredTypedValue("//n"), "A & <B> \"c\"\r\n");
  EXPECT_EQ(core.Xml(), "<r><n>A &amp; &lt;B&gt; \"c\"&#13;\n</n><m/></r>\n");
  core.SetRequiredText("//n", "");
  EXPECT_EQ(core.Xml(), "<r><n/><m/></r>\n");
  core.SetRequiredText("/r/@missing | //m", "set");  // first node of a union
  EXPECT_EQ(core.RequiredTypedValue("//m"), "set");

  const std::string before = core.Xml();
  EXPECT_EQ(ErrorOf([&] { core.SetRequiredText("//absent", "x"); }).number(), qv::err::kObjectNotSet);
  for (const std::string& bad : {std::string("bell\a"), std::string("nul\0x", 5), std::string("\xC3(")}) {
    EXPECT_EQ(ErrorOf([&] { core.SetRequiredText("//m", bad); }).number(), kTextNotStorable) << bad;
  }
  EXPECT_EQ(core.Xml(), before);
  EXPECT_EQ(ErrorOf([&] { core.RequiredTypedValue("//absent"); }).number(), qv::err::kObjectNotSet);
}

TEST(DocumentCoreTest, SettingTextKeepsListedNodesAlive) {
  DocumentCore core;
  ASSERT_EQ(core.LoadText("<r><n><i>one</i><i>two</i></n></r>"), 1);
  ASSERT_EQ(core.SelectElements("i", By::kName), 2);
  core.SetRequiredText("//n", "replaced");  // takes both items out of the document
  EXPECT_EQ(core.SelectElementText(2), "two");
  EXPECT_EQ(core.RequiredTypedValue("/r"), "replaced");
}

}  // namespace
}  // namespace qvxmlmed
