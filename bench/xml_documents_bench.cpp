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
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "documents/survey_document.h"

extern char** environ;

namespace {

constexpr int kResponses = 100000;
constexpr int kRuns = 3;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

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

struct Figure {
  double seconds = 1e30;
  long max_rss_kb = 0;
};

// Runs xmllint with `args`, output discarded, kRuns times.
Figure Xmllint(const std::vector<std::string>& args) {
  Figure best;
  for (int run = 0; run < kRuns; ++run) {
    std::vector<char*> argv;
    std::vector<std::string> all = {XMLLINT_PATH};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      std::perror("xmllint");
      std::exit(1);
    }
    int status;
    rusage usage;
    wait4(pid, &status, 0, &usage);
    const double s = Seconds(start);
    posix_spawn_file_actions_destroy(&actions);
    best.seconds = std::min(best.seconds, s);
    best.max_rss_kb = std::max(best.max_rss_kb, usage.ru_maxrss);
  }
  return best;
}

// Runs `body` kRuns times in a child process, so that each run's peak
// memory is its own.
Figure Ours(const std::function<void()>& body) {
  Figure best;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      body();
      std::_Exit(0);
    }
    int status;
    rusage usage;
    wait4(pid, &status, 0, &usage);
    best.seconds = std::min(best.seconds, Seconds(start));
    best.max_rss_kb = std::max(best.max_rss_kb, usage.ru_maxrss);
  }
  return best;
}

void Report(const char* question, const Figure& ours, const Figure& lint) {
  std::printf("%-10s ours %7.3f s %7ld MB   xmllint %7.3f s %7ld MB   time ratio ours/xmllint %.2f\n",
              question, ours.seconds, ours.max_rss_kb / 1024, lint.seconds, lint.max_rss_kb / 1024,
              ours.seconds / lint.seconds);
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "benchmark check failed: %s\n", what);
    std::_Exit(2);
  }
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
      const auto start = Clock::now();
      for (int32_t i = 1; i <= n; ++i) Check(!survey.SelectElementTypedValue(i, item_query).empty(), "value");
      best = std::min(best, Seconds(start));
    }
    std::printf("  %6d items: %8.3f s total, %6.2f us per item\n", n, best, best / n * 1e6);
  }
  if (!keep) std::filesystem::remove_all(dir);
}
