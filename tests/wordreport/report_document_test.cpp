// qvofcmed.WordReport as a host uses it (created by name, called late
// bound) on the word-processing engine: what each operation leaves in the
// saved document, read back with python-docx.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "qv/component.h"
#include "qv/dispatch.h"
#include "shell/date_format.h"
#include "testing/process.h"
#include "testing/recording_word.h"
#include "word/office.h"

namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// The report object, called by member name as a host script calls it.
class Report {
 public:
  Report() : object_(qv::CreateObject("qvofcmed.WordReport")) {}
  Report& operator()(std::string_view member, std::initializer_list<qv::Variant> args = {}) {
    qv::Invoke(*object_, member, qv::kMethod, args);
    return *this;
  }

 private:
  qv::ObjectPtr object_;
};

class ReportDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::MakeTempDir("report-document");
    cwd_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    EXPECT_FALSE(fs::exists(dir_ + "/qvofcmed.log"))
        << testing_support::ReadFile(dir_ + "/qvofcmed.log");
    fs::current_path(cwd_);
  }
  // The lines of python-docx's reading from `first` on: the paragraph
  // whose line is `first` and what follows it.
  static std::vector<std::string> From(const std::vector<std::string>& dump, const std::string& first,
                                       size_t count) {
    auto it = std::find(dump.begin(), dump.end(), first);
    if (it == dump.end()) return {"(no line " + first + ")"};
    std::vector<std::string> out;
    for (; it != dump.end() && out.size() < count; ++it) out.push_back(*it);
    return out;
  }

  std::string dir_;
  fs::path cwd_;
};

TEST_F(ReportDocumentTest, ContentOperationsFormatAsDocumented) {
  const std::string picture = std::string(std::getenv("QV_SOURCE_DIR")) + "/examples/survey-logo.png";
  const std::string file = dir_ + "/content.docx";
  Report r;
  r("AddDoc");
  r("QVHeading1", {"Heading one"})("QVHeading2", {""})("QVHeading5", {"Heading five"});
  r("QVNormal", {"Plain text"});
  r("QVSection", {"A section"});
  r("QVQuestion", {"Q1. A question?"});
  r("QVList2A", {"Yes", " (go to Q2)"})("QVList2B", {"No", " (why?)"});
  r("QVList2", {"Listed in bold"})("QVTypeParagraph", {int16_t{1}});
  r("QVCommentsHeader");
  r("QVBold", {"one two three four five six"});
  r("QVBoldUnderlined", {"Totals for all parts"});
  r("QVCommentsHeader1", {"Q1"})("QVNormal", {"Plain after"});
  r("QVNormal", {"Before marks"})("QVTypeParagraph", {int16_t{3}})("QVTypeParagraph", {int16_t{0}});
  r("QVNormal", {"After marks"});
  r("QVQuestion1", {"Q2. In the paragraph begun"});
  r("QVList2", {"Broken"})("QVPageBreak")("QVTypeParagraph", {int16_t{1}});
  r("QVList2", {"Kept"})("QVPageBreak1")("QVTypeParagraph", {int16_t{1}});
  r("QVNormal", {"Joined"})("QVBackSpace")("QVNormal", {"together"});
  r("QVAddPicture", {picture});
  r("QVScoringResponseHeader");
  r("SaveAs", {file});
  r("Quit");

  const auto dump = word_testing::DumpDocx(file);
  // Headings and plain paragraphs: the style after the text, one mark after.
  EXPECT_THAT(dump, Contains("P|Heading 1|Heading one|align=-|before=-|keep=-|bdr=-|shd=-"));
  EXPECT_THAT(dump, Contains("P|Heading 2||align=-|before=-|keep=-|bdr=-|shd=-"));
  EXPECT_THAT(dump, Contains("P|Heading 5|Heading five|align=-|before=-|keep=-|bdr=-|shd=-"));
  // A section in a shadowed box, 1 pt above and below, 4 pt beside the text.
  EXPECT_THAT(From(dump, "P|Heading 3|A section|align=-|before=-|keep=-|bdr=top:single/4/1/"
                         "shadow,left:single/4/4/shadow,bottom:single/4/1/shadow,right:single/4/4/"
                         "shadow|shd=-", 4),
              ElementsAre(HasSubstr("A section"), "R|A section|b=-|i=-|u=-|font=-|size=-|np=1",
                          // the mark QVQuestion types before its text
                          "P|Normal||align=-|before=-|keep=-|bdr=-|shd=-",
                          "P|Heading 4|Q1. A question?|align=-|before=-|keep=-|bdr=-|shd=pct10"));
  // Responses: the drawn box in Wingdings (a symbol character) or "[   ] ",
  // the branch text bold.
  EXPECT_THAT(From(dump, "P|List 2|{Wingdings F0A8}  Yes (go to Q2)|align=-|before=-|keep=-|bdr=-|shd=-", 4),
              ElementsAre(HasSubstr("Yes"), HasSubstr("R|{Wingdings F0A8}  |b=-|i=-|u=-|font=Wingdings|"),
                          "R|Yes|b=-|i=-|u=-|font=Times New Roman|size=-|np=1",
                          "R| (go to Q2)|b=1|i=-|u=-|font=Times New Roman|size=-|np=1"));
  EXPECT_THAT(From(dump, "P|List 2|[   ] No (why?)|align=-|before=-|keep=-|bdr=-|shd=-", 3),
              ElementsAre(HasSubstr("No"), HasSubstr("R|[   ] No|b=-|"), HasSubstr("R| (why?)|b=1|")));
  EXPECT_THAT(From(dump, "P|List 2|Listed in bold|align=-|before=-|keep=-|bdr=-|shd=-", 2),
              ElementsAre(HasSubstr("Listed"), HasSubstr("R|Listed in bold|b=1|")));
  // Labels: 6 pt before, kept with the next; the last four word units bold.
  EXPECT_THAT(From(dump, "P|List 2|Comments/Notes:|align=-|before=6|keep=1|bdr=-|shd=-", 2),
              ElementsAre(HasSubstr("Comments"), HasSubstr("R|Comments/Notes:|b=1|i=-|u=single|")));
  EXPECT_THAT(From(dump, "P|List 2|one two three four five six|align=-|before=6|keep=1|bdr=-|shd=-", 3),
              ElementsAre(HasSubstr("six"), HasSubstr("R|one two |b=0|i=-|u=none|"),
                          HasSubstr("R|three four five six|b=1|i=-|u=none|")));
  EXPECT_THAT(From(dump, "P|List 2|Totals for all parts|align=-|before=6|keep=1|bdr=-|shd=-", 2),
              ElementsAre(HasSubstr("Totals"), HasSubstr("R|Totals for all parts|b=1|i=-|u=single|")));
  // The whole label naming its subject bold and underlined; the next text plain.
  EXPECT_THAT(From(dump, "P|List 2|Comments/Notes for \"Q1\":|align=-|before=6|keep=1|bdr=-|shd=-", 4),
              ElementsAre(HasSubstr("Q1"), HasSubstr("R|Comments/Notes for \"Q1\":|b=1|i=-|u=single|"),
                          "P|Normal|Plain after|align=-|before=-|keep=-|bdr=-|shd=-",
                          HasSubstr("R|Plain after|b=-|i=-|u=-|")));
  // Three marks, and none for 0.
  EXPECT_THAT(From(dump, "P|Normal|Before marks|align=-|before=-|keep=-|bdr=-|shd=-", 6),
              ElementsAre(HasSubstr("Before"), HasSubstr("R|Before"), HasSubstr("P|Normal||"),
                          HasSubstr("P|Normal||"), HasSubstr("P|Normal||"),
                          HasSubstr("P|Normal|After marks|")));
  // QVQuestion1 writes into the paragraph begun, with no mark before.
  EXPECT_THAT(From(dump, "P|Normal|After marks|align=-|before=-|keep=-|bdr=-|shd=-", 3),
              ElementsAre(HasSubstr("After"), HasSubstr("R|After marks|"), "P|Heading 4|Q2. In the paragraph begun|align=-|before=-|"
                                              "keep=-|bdr=-|shd=pct10"));
  // A page break in a paragraph made Normal first; the other keeps List 2.
  EXPECT_THAT(dump, Contains(HasSubstr("P|Normal|Broken\\n|")));
  EXPECT_THAT(dump, Contains(HasSubstr("P|List 2|Kept\\n|")));
  EXPECT_THAT(dump, Contains(HasSubstr("P|Normal|Joinedtogether|")));
  EXPECT_THAT(dump, Contains(HasSubstr("|image/png")));
  EXPECT_THAT(dump, Contains(HasSubstr("R|Preferred Response:|b=1|i=-|u=single|")));
}

TEST_F(ReportDocumentTest, GoToTopWritesAtTheVeryStart) {
  const std::string file = dir_ + "/top.docx";
  Report r;
  r("AddDoc")("QVNormal", {"Second"})("QVGoToTop")("QVNormal", {"First"});
  r("SaveAs", {file})("Quit");
  const auto dump = word_testing::DumpDocx(file);
  ASSERT_GE(dump.size(), 2u);
  EXPECT_THAT(dump[1], HasSubstr("P|Normal|First|"));
}

// A response list at an insertion point already bold: the text comes out
// plain and bold is on again afterwards.
TEST_F(ReportDocumentTest, List2AtABoldInsertionPointWritesPlainAndLeavesBoldOn) {
  auto recorder = qvofcmed_testing::InstallRecordingWord();
  const std::string file = dir_ + "/bold.docx";
  {
    Report r;
    r("AddDoc");
    qv::ObjectPtr sel = qv::Invoke(*recorder->engine(), "Selection", qv::kPropertyGet).ToObject();
    qv::ObjectPtr font = qv::Invoke(*sel, "Font", qv::kPropertyGet).ToObject();
    qv::Variant on[] = {qv::Variant(qv::True)};
    qv::Invoke(*font, "Bold", qv::kPropertyPut, on);
    r("QVList2", {"not bold"});
    qv::Invoke(*sel, "TypeText", qv::kMethod, {"bold again"});
    r("QVTypeParagraph", {int16_t{1}})("SaveAs", {file})("Quit");
  }
  qvofcmed_testing::RestoreWord();
  const auto dump = word_testing::DumpDocx(file);
  EXPECT_THAT(From(dump, "P|List 2|not boldbold again|align=-|before=-|keep=-|bdr=-|shd=-", 3),
              ElementsAre(HasSubstr("not bold"), HasSubstr("R|not bold|b=0|"),
                          HasSubstr("R|bold again|b=1|")));
}

TEST_F(ReportDocumentTest, TitleContentsHeaderAndFooterFrameTheBody) {
  const std::string file = dir_ + "/frame.docx";
  Report r;
  r("AddDoc")("QVAddTitle", {"Staff Survey"});
  r("QVHeading1", {"Results"})("QVHeading4", {"Level four"})("QVHeading5", {"Level five"});
  r("QVAddTOC")("QVAddHeader")("QVAddFooter", {"Confidential"});
  r("SaveAs", {file})("Quit");
  const auto dump = word_testing::DumpDocx(file);
  const std::string date = shell::ShortDate(std::time(nullptr));
  // Three sections: the title page, the contents, the body.
  EXPECT_THAT(dump, Contains("S 3"));
  EXPECT_THAT(From(dump, "P|Normal|Staff Survey|align=1|before=-|keep=-|bdr=-|shd=-", 2),
              ElementsAre(HasSubstr("Staff"), HasSubstr("R|Staff Survey|b=1|i=-|u=-|font=Arial|size=24|")));
  EXPECT_THAT(dump, Contains(HasSubstr("R|Published: " + date + "|b=1|i=1|u=-|font=Arial|size=18|")));
  EXPECT_THAT(dump, Contains(HasSubstr("P|Normal| |")));  // the place of the contents
  // Contents of Heading 1 to 4, numbers flush right, no leader.
  EXPECT_THAT(dump, Contains(HasSubstr("TX|TOC \\o \"1-4\"")));
  EXPECT_THAT(dump, Contains(HasSubstr("T|toc 1|Results|")));
  EXPECT_THAT(dump, Contains(HasSubstr("T|toc 4|Level four|")));
  EXPECT_THAT(dump, Not(Contains(AllOf(StartsWith("T|"), HasSubstr("Level five")))));
  // Section 2's header (its own, unlinked from the title page's, which stays
  // empty) carries date and page for sections 2 and 3; the footer is the
  // title page's, which every section shows.
  EXPECT_THAT(dump, Contains("H|1|"));
  EXPECT_THAT(dump, Contains("H|2|" + date + "\t\t1"));
  EXPECT_THAT(dump, Contains("HX|2|DATE \\* MERGEFORMAT;PAGE \\* MERGEFORMAT"));
  EXPECT_THAT(dump, Contains("F|1|Confidential"));
}

}  // namespace
