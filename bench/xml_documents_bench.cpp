// The survey document against xmllint (libxml2-utils), answering the same
// questions about a generated 50 MB survey-like document:
//   load          SurveyDocument::Load           xmllint --noout
//   select        + SelectElements("response")   xmllint --xpath 'count(//response)'
//   per item      + SelectElementTypedValue(i, "answer[@q='3']") for every item
//                                                xmllint --xpath '//response/answer[@q="3"]/text()'
// xmllint answers each question in one process (load included), so each
// figure of ours includes the load too. Also prints the time per item over
// growing numbers of items, which should stay flat. Best of three runs.
// Usage: xml_documents_bench [DIR]: with DIR, the document is written there
// and kept (to time other tools on it); otherwise in a scratch directory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "documents/survey_document.h"
#include "support/measure.h"

namespace {

constexpr int kResponses = 100000;
constexpr int kRuns = 3;

std::string Generate(const std::string& dir) {
  const std::string path = dir + "/survey.xml";
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvsurvey>\n <survey>\n  <name>Benchmark</name>\n"
         "  <responses>\n";
  char buf[1024];
  for (int i = 1; i <= kResponses; ++i) {
    std::snprintf(buf, sizeof buf,
                  "   <response id=\"r%06d\" date=\"2024-%02d-%02d\">\n"
                  "    <respondent><name>Respondent %d</name><email>r%d@example.org</email></respondent>\n"
                  "    <answer q=\"1\">%d</answer>\n"
                  "    <answer q=\"2\">Fine &amp; well, thank you; nothing to add here at all.</answer>\n"
                  "    <answer q=\"3\">Answer %d to question three, with some words: Zoë, Ærø.</answer>\n"
                  "    <answer q=\"4\"><![CDATA[<free> text that runs on for a while to fill the line]]></answer>\n"
                  "    <comment>Comment number %d, kept a little long to look like real input.</comment>\n"
                  "   </response>\n",
                  i, i % 12 + 1, i % 28 + 1, i, i, i % 5, i, i);
    out << buf;
  }
  out << "  </responses>\n </survey>\n</qvsurvey>\n";
  return path;
}

using qvbench::Check;
using qvbench::Repeat;
using qvbench::Runs;

// xmllint with `args`, output discarded, kRuns times.
Runs Xmllint(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {XMLLINT_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return Repeat(kRuns, [&] { return qvbench::RunCommand(argv); });
}

// `body` kRuns times, each in a child process of its own, so that each
// run's peak memory is its own.
Runs Ours(const std::function<void()>& body) {
  return Repeat(kRuns, [&] {
    return qvbench::RunForked([&] {
      body();
      return true;
    });
  });
}

void Report(const char* question, const Runs& ours, const Runs& lint) {
  Check(ours.ok() && lint.ok(), question);
  std::printf("%-10s ours %7.3f s %7ld MB   xmllint %7.3f s %7ld MB   time ratio ours/xmllint %.2f\n",
              question, ours.BestSeconds(), ours.PeakKb() / 1024, lint.BestSeconds(), lint.PeakKb() / 1024,
              ours.BestSeconds() / lint.BestSeconds());
}

}  // namespace

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const std::string dir =
      keep ? std::string(argv[1]) : (std::filesystem::temp_directory_path() / "qv-xml-bench").string();
  std::filesystem::create_directories(dir);
  const std::string path = Generate(dir);
  std::printf("document: %s, %.1f MB, %d responses\n\n", path.c_str(),
              static_cast<double>(std::filesystem::file_size(path)) / 1e6, kResponses);

  const std::string item_query = "answer[@q='3']";
  Report("load",
         Ours([&] {
           qvxmlmed::SurveyDocument survey;
           Check(survey.Load(path) == 1, "load");
         }),
         Xmllint({"--noout", path}));
  Report("select",
         Ours([&] {
           qvxmlmed::SurveyDocument survey;
           Check(survey.Load(path) == 1, "load");
           Check(survey.SelectElements("response") == kResponses, "count");
         }),
         Xmllint({"--xpath", "count(//response)", path}));
  Report("per item",
         Ours([&] {
           qvxmlmed::SurveyDocument survey;
           Check(survey.Load(path) == 1, "load");
           Check(survey.SelectElements("response") == kResponses, "count");
           for (int32_t i = 1; i <= kResponses; ++i)
             Check(!survey.SelectElementTypedValue(i, item_query).empty(), "value");
         }),
         Xmllint({"--xpath", "//response/answer[@q=\"3\"]/text()", path}));

  // Time per item over growing numbers of items, on one loaded document.
  qvxmlmed::SurveyDocument survey;
  Check(survey.Load(path) == 1, "load");
  Check(survey.SelectElements("response") == kResponses, "count");
  std::printf("\nper-item query time by number of items (should stay flat):\n");
  for (int32_t n : {1000, 10000, 50000, 100000}) {
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
      qvbench::Stopwatch clock;
      for (int32_t i = 1; i <= n; ++i) Check(!survey.SelectElementTypedValue(i, item_query).empty(), "value");
      best = std::min(best, clock.Seconds());
    }
    std::printf("  %6d items: %8.3f s total, %6.2f us per item\n", n, best, best / n * 1e6);
  }
  if (!keep) std::filesystem::remove_all(dir);
}
