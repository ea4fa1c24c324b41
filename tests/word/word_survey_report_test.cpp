// The survey report example (title page, table of contents, header and
// footer, a picture, a body of questions) run through qv, read back with
// python-docx and rendered by LibreOffice: the table of contents shows the
// pages on which the headings really land.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "testing/process.h"
#include "word/office.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find_first_not_of(" \t\f") != std::string::npos) lines.push_back(line);
  return lines;
}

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
  std::map<std::string, int> stored;  // table of contents: entry -> page
  for (const std::string& l : dump) {
    if (l.rfind("T|", 0) != 0) continue;
    const size_t a = l.find('|', 2), b = l.rfind('|');
    stored[l.substr(a + 1, b - a - 1)] = std::stoi(l.substr(b + 1));
  }
  EXPECT_EQ(stored.size(), 16u);  // the summary, 2 parts, 2 sections, 10 questions, the close
  EXPECT_EQ(stored.count("Scoring for question 1"), 0u);  // Heading 5 is not listed

  // The pages, as LibreOffice renders them.
  const std::string pdf = word_testing::ConvertToPdf(docx, dir);
  ASSERT_FALSE(pdf.empty()) << "LibreOffice could not convert " << docx;
  const int pages = word_testing::PdfPageCount(pdf);
  EXPECT_GE(pages, 5);
  const std::regex header_line(R"(^\s*\S+\s{4,}(\d+)\s*$)");
  std::smatch m;
  for (const std::string& line : Lines(word_testing::PdfPageText(pdf, 1)))
    EXPECT_FALSE(std::regex_match(line, m, header_line)) << "a header on the title page: " << line;
  for (int page = 2; page <= pages; ++page) {
    const auto lines = Lines(word_testing::PdfPageText(pdf, page));
    ASSERT_FALSE(lines.empty()) << page;
    ASSERT_TRUE(std::regex_match(lines.front(), m, header_line)) << "page " << page << ": " << lines.front();
    EXPECT_EQ(std::stoi(m[1]), page) << "the page number in the header";
    EXPECT_THAT(lines.back(), HasSubstr("Quorvel survey report - confidential")) << page;
  }
  // Page 2 holds the table of contents; every entry's number is the page
  // on which LibreOffice placed the heading.
  const std::string contents = word_testing::PdfPageText(pdf, 2);
  const auto outline = word_testing::PdfOutline(pdf);
  for (const auto& [text, page] : stored) {
    EXPECT_THAT(contents, HasSubstr(text));
    auto it = outline.find(text);
    ASSERT_NE(it, outline.end()) << text;
    EXPECT_EQ(page, it->second) << text;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
