// A survey report built through the word-processing engine's object model,
// the calls the report library makes (headings, shaded questions, list
// responses with bold branch texts, bold-underlined labels), and saved;
// side by side with python-docx building the same document in one run.
// Reports calls/s, build and save time, peak memory and the ratio, for
// several sizes to show the cost grows linearly. Then the whole frame:
// title page, a table of contents over every heading (with page numbers
// from the page model), header, footer and a picture every 40 questions.
// Last, the same reports written as a host writes them: through
// qvofcmed.WordReport, created by name and called late bound (which calls
// Word.Application late bound in turn).
//
//   build/bin/word_report_bench [QUESTIONS] [FRAME_QUESTIONS]
//                                 (defaults 5000 and 2000)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "qv/component.h"
#include "qv/dispatch.h"
#include "word/application.h"
#include "word/constants.h"
#include "word/content.h"
#include "word/document.h"
#include "word/selection.h"
#include "support/measure.h"
#include "word/window.h"

namespace {

const qv::Variant M = qv::Variant::Missing();

struct Result {
  long calls = 0;
  double build = 0, save = 0;
  long peak_kb = 0;
};

// The report's calls, each counted: every member call on the object model
// (fetching Selection, Font or ParagraphFormat included) is one call.
class Report {
 public:
  explicit Report(word::_Application& app) : app_(app) {}

  void Type(const std::string& text) {
    Sel()->TypeText(text);
    Sel()->put_NoProofing(-1);
    calls_ += 2;
  }
  void Style(int style) {
    Sel()->put_Style(qv::Variant(static_cast<int16_t>(style)));
    ++calls_;
  }
  void Paragraph() {
    Sel()->TypeParagraph();
    ++calls_;
  }
  void ToggleBold() {
    Sel()->get_Font()->put_Bold(word::wdToggle);
    calls_ += 2;
  }
  void Heading1(const std::string& text) {
    Type(text);
    Style(word::wdStyleHeading1);
    Paragraph();
  }
  void Question(const std::string& text) {
    Paragraph();
    Style(word::wdStyleHeading4);
    Sel()->get_ParagraphFormat()->get_Shading()->put_Texture(word::wdTexture10Percent);
    calls_ += 4;
    Type(text);
    Paragraph();
  }
  void Response(const std::string& answer, const std::string& branch) {
    Style(word::wdStyleList2);
    Type("[   ] ");
    Type(answer);
    ToggleBold();
    Type(branch);
    ToggleBold();
    Paragraph();
  }
  void Label(const std::string& text) {
    Type(text);
    auto sel = Sel();
    sel->get_ParagraphFormat()->put_SpaceBefore(6);
    sel->get_ParagraphFormat()->put_KeepWithNext(-1);
    sel->MoveLeft(qv::Variant(word::wdWord), qv::Variant(int32_t{4}), qv::Variant(word::wdExtend));
    sel->get_Font()->put_Underline(word::wdUnderlineSingle);
    sel->get_Font()->put_Bold(-1);
    sel->EndKey(qv::Variant(word::wdLine), M);
    sel->TypeParagraph();
    sel->get_Font()->put_Underline(word::wdUnderlineNone);
    sel->get_Font()->put_Bold(0);
    calls_ += 1 + 15;
  }
  // The frame, as the report library writes it.
  void Title() {
    auto sel = Sel();
    sel->get_Font()->put_Name("Arial");
    sel->get_ParagraphFormat()->put_Alignment(1);
    sel->get_Font()->put_Size(24);
    sel->get_Font()->put_Bold(-1);
    for (int i = 0; i < 4; ++i) sel->TypeParagraph();
    sel->TypeText("Customer Satisfaction Survey");
    sel->put_NoProofing(-1);
    sel->TypeParagraph();
    sel->TypeParagraph();
    sel->get_Font()->put_Size(18);
    sel->get_Font()->put_Italic(-1);
    sel->TypeText("Published: 01/02/03");
    sel->get_Font()->put_Bold(0);
    sel->get_Font()->put_Italic(0);
    sel->TypeParagraph();
    sel->InsertBreak(qv::Variant(word::wdSectionBreakNextPage));
    sel->TypeText(" ");
    sel->put_Style(qv::Variant(word::wdStyleNormal));
    sel->InsertBreak(qv::Variant(word::wdSectionBreakNextPage));
    calls_ += 30;
  }
  void Picture(const std::string& file) {
    Sel()->get_InlineShapes()->AddPicture(file, qv::Variant(qv::False), qv::Variant(qv::True), M);
    Paragraph();
    calls_ += 2;
  }
  void Contents(word::_Document& doc) {
    auto sel = Sel();
    sel->GoTo(qv::Variant(word::wdGoToSection), qv::Variant(word::wdGoToFirst), qv::Variant(int32_t{2}), "");
    auto tocs = sel->get_Document()->get_TablesOfContents();
    tocs->Add(sel->get_Range(), qv::True, qv::Variant(int32_t{1}), qv::Variant(int32_t{4}), M, M,
              qv::True, qv::True, "", M, M, M);
    tocs->Item(1)->put_TabLeader(word::wdTabLeaderSpaces);
    tocs->put_Format(word::wdTOCFancy);
    // The header with date and page fields, and the footer.
    sel->GoTo(qv::Variant(word::wdGoToSection), qv::Variant(word::wdGoToFirst), qv::Variant(int32_t{1}), "");
    auto view = doc.get_ActiveWindow()->get_ActivePane()->get_View();
    view->put_SeekView(word::wdSeekCurrentPageHeader);
    view->NextHeaderFooter();
    sel->get_HeaderFooter()->put_LinkToPrevious(qv::False);
    view->NextHeaderFooter();
    sel->get_Fields()->Add(sel->get_Range(), qv::Variant(word::wdFieldDate), M, M);
    sel->TypeText("\t\t");
    sel->get_Fields()->Add(sel->get_Range(), qv::Variant(word::wdFieldPage), M, M);
    view->put_SeekView(word::wdSeekCurrentPageFooter);
    sel->TypeText("Quorvel survey report - confidential");
    view->put_SeekView(word::wdSeekMainDocument);
    calls_ += 40;
  }
  long calls() const { return calls_; }

 private:
  std::shared_ptr<word::_Selection> Sel() {
    ++calls_;
    return app_.get_Selection();
  }
  word::_Application& app_;
  long calls_ = 0;
};

Result BuildOurs(int questions, const std::string& out, const std::string& picture) {
  Result r;
  auto app = qv::CreateObject<word::_Application>("Word.Application");
  auto doc = app->get_Documents()->Add(M, M, M, M);
  qvbench::Stopwatch clock;
  Report report(*app);
  if (!picture.empty()) report.Title();
  char text[128];
  for (int q = 1; q <= questions; ++q) {
    if (!picture.empty() && q % 40 == 0) report.Picture(picture);
    if (q % 50 == 1) {
      std::snprintf(text, sizeof text, "Part %d", q / 50 + 1);
      report.Heading1(text);
    }
    std::snprintf(text, sizeof text, "Q%d. How satisfied were you with part %d of the service?", q, q);
    report.Question(text);
    std::snprintf(text, sizeof text, " (go to Q%d)", q + 1);
    report.Response("Very satisfied", text);
    report.Response("Not satisfied", text);
    if (q % 10 == 0) report.Label("Comments/Notes:");
  }
  if (!picture.empty()) report.Contents(*doc);
  const double built = clock.Seconds();
  doc->SaveAs(out, M, M, M, M, M, M, M, M, M, M, M, M, M, M, M);
  const double saved = clock.Seconds();
  r.calls = report.calls() + 1;
  r.build = built;
  r.save = saved - built;
  app->Quit(M, M, M);
  return r;
}

// The same report through qvofcmed.WordReport, each member called by name
// with variant arguments as a host script calls it. A call is one member
// of the report; the Word calls it makes are not counted.
Result BuildThroughReport(int questions, const std::string& out, const std::string& picture) {
  Result r;
  qv::ObjectPtr report = qv::CreateObject("qvofcmed.WordReport");
  auto call = [&](std::string_view member, std::initializer_list<qv::Variant> args = {}) {
    qv::Invoke(*report, member, qv::kMethod, args);
    ++r.calls;
  };
  call("AddDoc");
  qvbench::Stopwatch clock;
  if (!picture.empty()) call("QVAddTitle", {"Customer Satisfaction Survey"});
  char text[128], branch[64];
  for (int q = 1; q <= questions; ++q) {
    if (!picture.empty() && q % 40 == 0) call("QVAddPicture", {picture});
    if (q % 50 == 1) {
      std::snprintf(text, sizeof text, "Part %d", q / 50 + 1);
      call("QVHeading1", {text});
    }
    std::snprintf(text, sizeof text, "Q%d. How satisfied were you with part %d of the service?", q, q);
    call("QVQuestion", {text});
    std::snprintf(branch, sizeof branch, " (go to Q%d)", q + 1);
    call("QVList2B", {"Very satisfied", branch});
    call("QVList2B", {"Not satisfied", branch});
    if (q % 10 == 0) call("QVCommentsHeader");
  }
  if (!picture.empty()) {
    call("QVAddTOC");
    call("QVAddHeader");
    call("QVAddFooter", {"Quorvel survey report - confidential"});
  }
  const double built = clock.Seconds();
  call("SaveAs", {out});
  const double saved = clock.Seconds();
  call("Quit");
  r.build = built;
  r.save = saved - built;
  return r;
}

enum class Way { kEngine, kReport };

// Runs one size in a child process, so that its peak memory is its own.
Result Measure(Way way, int questions, const std::string& out, const std::string& picture) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Result r = way == Way::kEngine ? BuildOurs(questions, out, picture)
                                   : BuildThroughReport(questions, out, picture);
    r.peak_kb = qvbench::PeakKbOfThisProcess();
    if (write(fds[1], &r, sizeof r) != sizeof r) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Result r;
  if (read(fds[0], &r, sizeof r) != sizeof r) std::fprintf(stderr, "child failed\n");
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return r;
}

Result PythonDocx(int questions, const std::string& script, const std::string& out,
                  const std::string& picture) {
  Result r;
  const std::string cmd = "/usr/bin/python3 " + script + " " + std::to_string(questions) + " " + out +
                          (picture.empty() ? "" : " " + picture);
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  if (std::fscanf(p, "build_s %lf save_s %lf peak_kb %ld", &r.build, &r.save, &r.peak_kb) != 3)
    std::fprintf(stderr, "python-docx run failed\n");
  pclose(p);
  return r;
}

void Compare(const char* title, Way way, int questions, const std::string& dir,
             const std::string& script, const std::string& picture) {
  std::printf("\n%s\n%-10s %9s %10s %12s %9s %10s\n", title, "questions", "calls", "build s",
              "calls/s", "save s", "peak MB");
  Result full;
  for (int n : {questions / 4, questions / 2, questions}) {
    Result r = Measure(way, n, dir + "/ours-" + std::to_string(n) + ".docx", picture);
    std::printf("%-10d %9ld %10.3f %12.0f %9.3f %10.1f\n", n, r.calls, r.build,
                r.calls / r.build, r.save, r.peak_kb / 1024.0);
    full = r;
  }
  Result py = PythonDocx(questions, script, dir + "/python-docx.docx", picture);
  std::printf("python-docx, %d questions: build %.3f s, save %.3f s, peak %.1f MB\n", questions,
              py.build, py.save, py.peak_kb / 1024.0);
  const double ours = full.build + full.save, theirs = py.build + py.save;
  std::printf("%s: build+save %.3f s; python-docx %.3f s; ratio %.1fx; peak memory %.0f %% of "
              "python-docx's\n",
              way == Way::kEngine ? "engine" : "WordReport", ours, theirs, ours > 0 ? theirs / ours : 0.0,
              py.peak_kb > 0 ? 100.0 * full.peak_kb / py.peak_kb : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int questions = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int frame = argc > 2 ? std::atoi(argv[2]) : 2000;
  const std::string dir = std::filesystem::temp_directory_path() / "qv-word-bench";
  std::filesystem::create_directories(dir);
  const std::string source = QV_SOURCE_DIR;
  const std::string script = source + "/bench/word_report_docx.py";
  const std::string picture = source + "/examples/survey-logo.png";
  Compare("Report body, engine early bound", Way::kEngine, questions, dir, script, "");
  Compare("Whole frame: title, contents over every heading, header, footer, pictures", Way::kEngine,
          frame, dir, script, picture);
  Compare("Report body through qvofcmed.WordReport, late bound", Way::kReport, questions, dir,
          script, "");
  Compare("Whole frame through qvofcmed.WordReport, late bound", Way::kReport, frame, dir, script,
          picture);
  return 0;
}
