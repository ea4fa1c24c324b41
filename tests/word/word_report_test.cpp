// The report example run as a user runs it (qv run), read back with
// python-docx and rendered by LibreOffice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/process.h"
#include "word/office.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(WordReportTest, ExampleReportReadsBackAndRendersOnTwoPages) {
  const std::string dir = testing_support::MakeTempDir("word-report");
  const std::string docx = dir + "/report.docx";
  const std::string script = std::string(std::getenv("QV_SOURCE_DIR")) + "/examples/word_report.lua";
  auto run = testing_support::RunProcess({QV_EXE, "run", script, docx});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("(2 sections)"));

  const auto lines = word_testing::DumpDocx(docx);
  EXPECT_THAT(lines, Contains("S 2"));
  EXPECT_THAT(lines, Contains("P|Heading 1|Customer Satisfaction Survey|align=-|before=-|keep=-|bdr=-|shd=-"));
  EXPECT_THAT(lines, Contains("P|Heading 4|Q1. How satisfied were you with our service?|align=-|"
                              "before=-|keep=-|bdr=-|shd=pct10"));
  EXPECT_THAT(lines, Contains("R| (go to Q3)|b=1|i=-|u=-|font=-|size=-|np=1"));
  EXPECT_THAT(lines, Contains("P|List 2|Comments/Notes:|align=-|before=6|keep=1|bdr=-|shd=-"));
  EXPECT_THAT(lines, Contains("R|Comments/Notes:|b=1|i=-|u=single|font=-|size=-|np=1"));

  const std::string pdf = word_testing::ConvertToPdf(docx, dir);
  ASSERT_FALSE(pdf.empty()) << "LibreOffice could not convert " << docx;
  EXPECT_EQ(word_testing::PdfPageCount(pdf), 2);
  const std::string page1 = word_testing::PdfPageText(pdf, 1);
  EXPECT_THAT(page1, HasSubstr("Customer Satisfaction Survey"));
  EXPECT_THAT(page1, HasSubstr("Very satisfied (go to Q3)"));
  EXPECT_THAT(page1, Not(HasSubstr("second section")));
  EXPECT_THAT(word_testing::PdfPageText(pdf, 2), HasSubstr("The second section starts on a new page."));
  std::filesystem::remove_all(dir);
}

}  // namespace
