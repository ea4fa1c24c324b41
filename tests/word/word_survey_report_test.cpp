// The survey report example (title page, table of contents, header and
// footer, a picture, a body of questions) run through qv, read back with
// python-docx and rendered by LibreOffice: the table of contents shows the
// pages on which the headings really land.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "testing/process.h"
#include "word/office.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

TEST(WordSurveyReportTest, RendersTheFrameWithTrueTableOfContents) {
  const std::string dir = testing_support::MakeTempDir("word-survey");
  const std::string docx = dir + "/survey.docx";
  const std::string source = std::getenv("QV_SOURCE_DIR");
  auto run = testing_support::RunProcess({QV_EXE, "run", source + "/examples/word_survey_report.lua", docx});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

  // The structure, as python-docx reads it.
  const auto dump = word_testing::DumpDocx(docx);
  EXPECT_THAT(dump, Contains("S 3"));
  EXPECT_THAT(dump, Contains("HX|2|DATE \\* MERGEFORMAT;PAGE \\* MERGEFORMAT"));
  EXPECT_THAT(dump, Contains("F|1|Quorvel survey report - confidential"));
  EXPECT_THAT(dump, Contains(HasSubstr("|image/png")));
  const auto stored = word_testing::StoredContents(dump);  // entry -> page
  EXPECT_EQ(stored.size(), 16u);  // the summary, 2 parts, 2 sections, 10 questions, the close
  EXPECT_EQ(stored.count("Scoring for question 1"), 0u);  // Heading 5 is not listed

  // The pages, as LibreOffice renders them.
  const std::string pdf = word_testing::ConvertToPdf(docx, dir);
  ASSERT_FALSE(pdf.empty()) << "LibreOffice could not convert " << docx;
  const int pages = word_testing::PdfPageCount(pdf);
  EXPECT_GE(pages, 5);
  const std::regex header_line(R"(^\s*\S+\s{4,}(\d+)\s*$)");
  std::smatch m;
  for (const std::string& line : word_testing::PdfPageLines(pdf, 1))
    EXPECT_FALSE(std::regex_match(line, m, header_line)) << "a header on the title page: " << line;
  for (int page = 2; page <= pages; ++page) {
    const auto lines = word_testing::PdfPageLines(pdf, page);
    ASSERT_FALSE(lines.empty()) << page;
    ASSERT_TRUE(std::regex_match(lines.front(), m, header_line)) << "page " << page << ": " << lines.front();
    EXPECT_EQ(std::stoi(m[1]), page) << "the page number in the header";
    EXPECT_THAT(lines.back(), HasSubstr("Quorvel survey report - confidential")) << page;
  }
  // Page 2 holds the table of contents; every entry's number is the page
  // on which LibreOffice placed the heading.
  EXPECT_THAT(word_testing::ContentsAgainstPdf(stored, pdf, 2), ::testing::IsEmpty());
  std::filesystem::remove_all(dir);
}

}  // namespace
