// The report of the main job: examples/survey_report.lua run through qv on
// the sample survey, read back with python-docx and rendered by
// LibreOffice as a reader sees it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "shell/date_format.h"
#include "testing/process.h"
#include "word/office.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::RunProcess;
namespace fs = std::filesystem;

std::string Source() { return std::getenv("QV_SOURCE_DIR"); }

// Whether `shown` is today's date as month/day/year. LibreOffice computes a
// date field again when it opens a document and shows it in its own short
// format (1/3/27, where the stored result reads 01/03/27).
bool IsTodayMonthDayYear(const std::string& shown) {
  std::smatch m;
  if (!std::regex_match(shown, m, std::regex(R"((\d{1,2})/(\d{1,2})/(\d{2}|\d{4}))"))) return false;
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  return std::stoi(m[1]) == today.tm_mon + 1 && std::stoi(m[2]) == today.tm_mday &&
         std::stoi(m[3]) % 100 == today.tm_year % 100;
}

// Runs the example in `dir` (where its qvofcmed.log goes) with `env`.
testing_support::ProcessResult RunExample(const std::string& dir, const std::string& docx,
                                          std::map<std::string, std::string> env = {}) {
  // Under the sanitizers: GCC 12's leak checker crashes at exit walking the
  // dynamic thread storage that the font libraries (fontconfig, glib) leave
  // in the unloadable engine library. Without its __tls_get_addr hook it
  // still checks every allocation, only not that storage.
  if (const char* asan = std::getenv("ASAN_OPTIONS"); asan && !env.count("ASAN_OPTIONS"))
    env["ASAN_OPTIONS"] = std::string(asan) + ":intercept_tls_get_addr=0";
  return RunProcess({"/bin/sh", "-c",
                     "cd \"$0\" && exec \"$1\" run \"$2\" \"$3\" \"$4\"", dir, QV_EXE,
                     Source() + "/examples/survey_report.lua",
                     Source() + "/examples/sample-survey.xml", docx},
                    env);
}

TEST(SurveyReportTest, RendersTitleContentsHeadersFootersAndBoxes) {
  const std::string dir = testing_support::MakeTempDir("survey-report");
  const std::string docx = dir + "/report.docx";
  const auto run = RunExample(dir, docx);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("report: " + docx));
  EXPECT_FALSE(fs::exists(dir + "/qvofcmed.log")) << "the sample logs no problem";

  const auto dump = word_testing::DumpDocx(docx);
  EXPECT_THAT(dump, Contains("S 3"));
  const auto stored = word_testing::StoredContents(dump);  // entry -> page
  // 4 headings, 3 parts, 3 boxed sections, 11 questions; scoring (Heading 5) not listed.
  EXPECT_EQ(stored.size(), 21u);
  EXPECT_EQ(stored.count("Scoring for Q4"), 0u);

  const std::string pdf = word_testing::ConvertToPdf(docx, dir);
  ASSERT_FALSE(pdf.empty()) << "LibreOffice could not convert " << docx;
  const int pages = word_testing::PdfPageCount(pdf);
  EXPECT_GE(pages, 5);
  const std::string footer = "Quorvel survey report: Customer Satisfaction Survey 2025";
  const std::string date = shell::ShortDate(std::time(nullptr));
  // The title page: the title and its date, the footer, no header.
  const auto title = word_testing::PdfPageLines(pdf, 1);
  ASSERT_FALSE(title.empty());
  EXPECT_THAT(title.front(), HasSubstr("Customer Satisfaction Survey 2025"));
  EXPECT_THAT(title, Contains(HasSubstr("Published: " + date)));
  EXPECT_THAT(title.back(), HasSubstr(footer));
  // From page 2: the date and the page number in the header, the footer.
  const std::regex header_line(R"(^\s*(\S+)\s{4,}(\d+)\s*$)");
  std::smatch m;
  for (int page = 2; page <= pages; ++page) {
    const auto lines = word_testing::PdfPageLines(pdf, page);
    ASSERT_GE(lines.size(), 2u) << page;
    ASSERT_TRUE(std::regex_match(lines.front(), m, header_line)) << "page " << page << ": " << lines.front();
    EXPECT_TRUE(IsTodayMonthDayYear(m[1])) << "page " << page << ": " << m[1];
    EXPECT_EQ(std::stoi(m[2]), page) << "the page number in the header";
    EXPECT_THAT(lines.back(), HasSubstr(footer)) << page;
  }
  // The contents on page 2, each number the page on which LibreOffice
  // placed the heading.
  EXPECT_THAT(word_testing::ContentsAgainstPdf(stored, pdf, 2), ::testing::IsEmpty());
  // The responses of "box" questions are drawn as boxes: a symbol font's
  // box (U+F0A8 where the PDF names it) with two sides across its middle.
  const int questions_page = word_testing::PdfOutline(pdf).at("Q1. How did you first hear about us?");
  const auto boxes = word_testing::PdfGlyphInk(pdf, questions_page, "\uF0A8", dir);
  ASSERT_GE(boxes.size(), 4u) << "no box on page " << questions_page;
  for (const auto& box : boxes) {
    EXPECT_EQ(box.middle_strokes, 2) << "a box has two sides";
    EXPECT_GE(box.ink_rows * 3, box.height) << "a box is taller than a diaeresis";
  }
  EXPECT_THAT(word_testing::PdfPageText(pdf, questions_page), Not(HasSubstr("\u00A8")));
}

// "Published: " shows the day in the short date format of LC_TIME.
TEST(SurveyReportTest, PublishedDateFollowsTheLocale) {
  const std::string dir = testing_support::MakeTempDir("survey-locales");
  // Locales of our own, so that the test does not depend on the system's.
  const std::string locales = dir + "/locales";
  fs::create_directories(locales);
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char de[16], gb[16], us[16];
  std::strftime(de, sizeof de, "%d.%m.%Y", &tm);
  std::strftime(gb, sizeof gb, "%d/%m/%y", &tm);
  std::strftime(us, sizeof us, "%m/%d/%Y", &tm);
  const std::pair<std::string, std::string> cases[] = {
      {"de_DE.UTF-8", de}, {"en_GB.UTF-8", gb}, {"en_US.UTF-8", us}};
  for (const auto& [locale, expected] : cases) {
    const std::string name = locale.substr(0, locale.find('.'));
    const auto made = RunProcess({"localedef", "-i", name, "-f", "UTF-8", locales + "/" + locale});
    if (!fs::exists(locales + "/" + locale)) GTEST_SKIP() << "localedef cannot make " << locale << ": " << made.err;
    const std::string docx = dir + "/" + name + ".docx";
    // glibc's newlocale keeps a copy of LOCPATH it never frees (the leak
    // checker of a sanitizer build would fail the run for it).
    const auto run = RunExample(dir, docx,
                                {{"LOCPATH", locales}, {"LC_ALL", ""}, {"LC_TIME", locale},
                                 {"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_THAT(word_testing::DumpDocx(docx), Contains(HasSubstr("R|Published: " + std::string(expected) + "|")))
        << locale;
  }
}

}  // namespace
