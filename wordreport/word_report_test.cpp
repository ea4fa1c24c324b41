// WordReport against a recording stand-in for Word.Application that hands
// every call through to the real engine: each operation's calls reach Word
// with the documented values in the documented order, and the error frame
// logs the first failure of each operation and returns.
#include "report/word_report.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fs/atomic_file.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "qv/component.h"
#include "qv/dispatch.h"
#include "shell/date_format.h"
#include "testing/errors.h"
#include "testing/process.h"
#include "testing/recording_word.h"

namespace qvofcmed {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing_support::ErrorRaisedBy;
using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace fs = std::filesystem;

// Each test runs in a folder of its own (the log lies in the current
// directory) against a recording Word.
class WordReportClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    dir_ = MakeTempDir("wordreport");
    cwd_ = fs::current_path();
    fs::current_path(dir_);
    recorder_ = qvofcmed_testing::InstallRecordingWord();
  }
  void TearDown() override {
    fs::current_path(cwd_);
    qvofcmed_testing::RestoreWord();
  }

  std::string Log() const {
    return fs::exists(dir_ + "/qvofcmed.log") ? ReadFile(dir_ + "/qvofcmed.log") : "";
  }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string log = Log();
    for (size_t at = 0; at < log.size();) {
      const size_t end = log.find("\r\n", at);
      if (end == std::string::npos) {
        lines.push_back(log.substr(at) + "<no CR LF>");
        break;
      }
      lines.push_back(log.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  // A report on a new document, the calls so far forgotten.
  std::shared_ptr<WordReport> NewReport() {
    auto report = std::make_shared<WordReport>();
    report->AddDoc();
    recorder_->Clear();
    return report;
  }
  qv::Variant Engine(std::initializer_list<std::string_view> path) {
    qv::ObjectPtr o = recorder_->engine();
    qv::Variant v;
    for (std::string_view member : path) {
      v = qv::Invoke(*o, member, qv::kPropertyGet);
      if (v.is_object()) o = v.ToObject();
    }
    return v;
  }

  std::string dir_;
  fs::path cwd_;
  std::shared_ptr<qvofcmed_testing::Recorder> recorder_;
};

TEST_F(WordReportClassTest, MembersStandInTheirDocumentedOrder) {
  const char* kOrder[] = {
      "QVAddHeader", "QVAddTOC", "QVAddTitle", "QVHeading1", "QVHeading2", "QVHeading3",
      "QVHeading4", "QVHeading5", "QVNormal", "QVSection", "QVQuestion", "QVQuestion1", "QVList2",
      "QVList2A", "QVList2B", "QVTypeParagraph", "QVPageBreak", "QVPageBreak1", "QVAddPicture",
      "QVCommentsHeader", "QVCommentsHeader1", "QVBold", "QVBoldUnderlined", "QVAddFooter",
      "QVGoToTop", "QVBackSpace", "QVScoringResponseHeader", "Connected", "AddDoc", "SaveAs",
      "Save", "UndoClear", "ResetOptions", "Quit", "Show"};
  // As the library publishes it.
  const qv::LibraryInfo* lib = qv::LoadLibrary("qvofcmed").info;
  ASSERT_EQ(lib->class_count, 1u);
  EXPECT_STREQ(lib->description, "Quorvel Microsoft Office mediation library");
  const qv::InterfaceInfo& info = lib->classes[0].describe();
  EXPECT_EQ(info.name(), "_WordReport");
  ASSERT_EQ(info.members().size(), std::size(kOrder));
  for (size_t i = 0; i < std::size(kOrder); ++i) EXPECT_EQ(info.members()[i].name, kOrder[i]) << i;
  EXPECT_EQ(info.members()[27].kind, qv::kPropertyGet);
  EXPECT_EQ(info.members()[15].Signature(), "Sub QVTypeParagraph(ByVal vintLoop As Integer)");
  EXPECT_EQ(info.members()[13].Signature(),
            "Sub QVList2A(ByVal vstrResponse As String, ByVal vstrBranchText As String)");
}

TEST_F(WordReportClassTest, ConstructionHidesWordAndSwitchesOptionsOff) {
  auto report = std::make_shared<WordReport>();
  EXPECT_THAT(recorder_->calls(),
              ElementsAre("Application.Visible = False", "Options.AllowFastSave = False",
                          "Options.CheckSpellingAsYouType -> True",
                          "Options.CheckGrammarAsYouType -> True",
                          "Options.CheckSpellingAsYouType = False",
                          "Options.CheckGrammarAsYouType = False"));
  EXPECT_EQ(report->get_Connected(), qv::True);
  EXPECT_EQ(Log(), "");
}

// The calls of every operation, in order, with their values.
TEST_F(WordReportClassTest, EveryOperationMakesItsCallsInOrder) {
  const std::string date = shell::ShortDate(std::time(nullptr));
  const std::string picture = std::string(std::getenv("QV_SOURCE_DIR")) + "/examples/survey-logo.png";
  auto typed = [](const std::string& text) {
    return std::vector<std::string>{"Selection.TypeText(\"" + text + "\")",
                                    "Selection.NoProofing = True"};
  };
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  auto label = [&](const std::string& text, const std::string& underline) {
    return join({typed(text),
                 {"ParagraphFormat.SpaceBefore = 6#", "ParagraphFormat.KeepWithNext = True",
                  "Selection.MoveLeft(2&, 4&, 1&)", "Font.Underline = " + underline,
                  "Font.Bold = True", "Selection.EndKey(5&)", "Selection.TypeParagraph()",
                  "Font.Underline = 0&", "Font.Bold = False"}});
  };
  auto styled = [&](const std::string& text, const std::string& style) {
    return join({typed(text), {"Selection.Style = " + style, "Selection.TypeParagraph()"}});
  };
  const std::vector<std::string> toggle = {"Font.Bold = 9999998&"};
  struct Case {
    const char* name;
    std::function<void(WordReport&)> call;
    std::vector<std::string> calls;
    bool after_title = false;  // on the three sections of a title page
  };
  const Case cases[] = {
      {"QVHeading1", [](WordReport& r) { r.QVHeading1("Results"); }, styled("Results", "-2%")},
      {"QVHeading2", [](WordReport& r) { r.QVHeading2(""); }, styled("", "-3%")},
      {"QVHeading3", [](WordReport& r) { r.QVHeading3("C"); }, styled("C", "-4%")},
      {"QVHeading4", [](WordReport& r) { r.QVHeading4("D"); }, styled("D", "-5%")},
      {"QVHeading5", [](WordReport& r) { r.QVHeading5("E"); }, styled("E", "-6%")},
      {"QVNormal", [](WordReport& r) { r.QVNormal("Plain"); }, styled("Plain", "-1%")},
      {"QVSection", [](WordReport& r) { r.QVSection("Part 1"); },
       join({typed("Part 1"),
             {"Selection.Style = -4%", "Borders.Enable = True", "Borders.DistanceFromTop = 1&",
              "Borders.DistanceFromLeft = 4&", "Borders.DistanceFromBottom = 1&",
              "Borders.DistanceFromRight = 4&", "Borders.Shadow = True",
              "Selection.TypeParagraph()"}})},
      {"QVQuestion", [](WordReport& r) { r.QVQuestion("Q1. Why?"); },
       join({{"Selection.TypeParagraph()", "Selection.Style = -5%", "Shading.Texture = 100&"},
             typed("Q1. Why?"),
             {"Selection.TypeParagraph()"}})},
      {"QVQuestion1", [](WordReport& r) { r.QVQuestion1("Q2"); },
       join({typed("Q2"),
             {"Selection.Style = -5%", "Shading.Texture = 100&", "Selection.TypeParagraph()"}})},
      {"QVList2", [](WordReport& r) { r.QVList2("Yes"); },
       join({{"Selection.Style = -51%"}, toggle, typed("Yes"), toggle})},
      {"QVList2A", [](WordReport& r) { r.QVList2A("Yes", " (go to Q3)"); },
       join({{"Selection.Style = -51%", "Font.Name -> \"Times New Roman\"",
              "Font.Name = \"Wingdings\"", "Selection.TypeText(\"\u00A8  \")",
              "Font.Name = \"Times New Roman\""},
             typed("Yes"), toggle, typed(" (go to Q3)"), toggle,
             {"Selection.TypeParagraph()"}})},
      {"QVList2B", [](WordReport& r) { r.QVList2B("No", ""); },
       join({{"Selection.Style = -51%"}, typed("[   ] "), typed("No"), toggle, typed(""), toggle,
             {"Selection.TypeParagraph()"}})},
      {"QVTypeParagraph 3", [](WordReport& r) { r.QVTypeParagraph(3); },
       {"Selection.TypeParagraph()", "Selection.TypeParagraph()", "Selection.TypeParagraph()"}},
      {"QVTypeParagraph 0", [](WordReport& r) { r.QVTypeParagraph(0); }, {}},
      {"QVTypeParagraph -2", [](WordReport& r) { r.QVTypeParagraph(-2); }, {}},
      {"QVPageBreak", [](WordReport& r) { r.QVPageBreak(); },
       {"Selection.Style = -1%", "Selection.InsertBreak(7&)"}},
      {"QVPageBreak1", [](WordReport& r) { r.QVPageBreak1(); }, {"Selection.InsertBreak(7&)"}},
      {"QVAddPicture", [&](WordReport& r) { r.QVAddPicture(picture); },
       {"InlineShapes.AddPicture(\"" + picture + "\", False, True)", "Selection.TypeParagraph()",
        "Document.UndoClear()"}},
      {"QVCommentsHeader", [](WordReport& r) { r.QVCommentsHeader(); },
       label("Comments/Notes:", "1&")},
      {"QVScoringResponseHeader", [](WordReport& r) { r.QVScoringResponseHeader(); },
       label("Preferred Response:", "1&")},
      {"QVBold", [](WordReport& r) { r.QVBold("one two three four five six"); },
       label("one two three four five six", "0&")},
      {"QVBoldUnderlined", [](WordReport& r) { r.QVBoldUnderlined("Total"); },
       label("Total", "1&")},
      {"QVCommentsHeader1", [](WordReport& r) { r.QVCommentsHeader1("Q1"); },
       join({{"Font.Underline = 1&", "Font.Bold = True"}, typed("Comments/Notes for \\\""),
             typed("Q1\\\":"),
             {"ParagraphFormat.SpaceBefore = 6#", "ParagraphFormat.KeepWithNext = True",
              "Selection.TypeParagraph()", "Font.Underline = 0&", "Font.Bold = False"}})},
      {"QVGoToTop", [](WordReport& r) { r.QVGoToTop(); }, {"Selection.HomeKey(6&)"}},
      {"QVBackSpace", [](WordReport& r) { r.QVBackSpace(); }, {"Selection.TypeBackspace()"}},
      {"QVAddTitle", [](WordReport& r) { r.QVAddTitle("Staff Survey"); },
       join({{"Font.Name = \"Arial\"", "ParagraphFormat.Alignment = 1&", "Font.Size = 24#",
              "Font.Bold = True", "Selection.TypeParagraph()", "Selection.TypeParagraph()",
              "Selection.TypeParagraph()", "Selection.TypeParagraph()"},
             typed("Staff Survey"),
             {"Selection.TypeParagraph()", "Selection.TypeParagraph()",
              "ParagraphFormat.Alignment = 1&", "Font.Size = 18#", "Font.Bold = True",
              "Font.Italic = True", "Selection.TypeText(\"Published: " + date + "\")",
              "Font.Bold = False", "Font.Italic = False", "Selection.TypeParagraph()",
              "Selection.InsertBreak(2&)", "Selection.TypeText(\" \")", "Selection.Style = -1%",
              "Selection.InsertBreak(2&)"}})},
      {"QVAddTOC", [](WordReport& r) { r.QVAddTOC(); },
       {"Selection.GoTo(0&, 1&, 2&, \"\")",
        "TablesOfContents.Add(<Range>, True, 1&, 4&, <omitted>, <omitted>, True, True, \"\")",
        "TablesOfContents.Item(1&)", "TableOfContents.TabLeader = 0&",
        "TablesOfContents.Format = 3&", "Selection.NoProofing = True"}},
      {"QVAddHeader", [](WordReport& r) { r.QVAddHeader(); },
       {"Selection.GoTo(0&, 1&, 1&, \"\")", "View.SplitSpecial -> 0&", "View.Type -> 3&",
        "View.Type -> 3&", "View.SeekView = 9&", "View.NextHeaderFooter()",
        "HeaderFooter.LinkToPrevious -> True", "HeaderFooter.LinkToPrevious = False",
        "View.NextHeaderFooter()", "Fields.Add(<Range>, 31&)", "Selection.TypeText(\"\\t\\t\")",
        "Fields.Add(<Range>, 33&)", "View.SeekView = 0&"},
       true},
      {"QVAddFooter", [](WordReport& r) { r.QVAddFooter("Confidential"); },
       join({{"View.SeekView = 9&", "HeaderFooter.IsHeader -> True", "View.SeekView = 10&",
              "ParagraphFormat.Alignment = 1&"},
             typed("Confidential"),
             {"View.SeekView = 0&"}})},
  };
  for (const Case& c : cases) {
    auto report = NewReport();
    if (c.after_title) {
      report->QVAddTitle("Title");
      recorder_->Clear();
    }
    c.call(*report);
    EXPECT_THAT(recorder_->calls(), ElementsAreArray(c.calls)) << c.name;
    EXPECT_EQ(Log(), "") << c.name;
  }
}

TEST_F(WordReportClassTest, HeaderLeavesNormalAndSplitViewsForPrintLayout) {
  struct Case {
    int32_t view;
    bool split;
    std::vector<std::string> before_seek;
  };
  const Case cases[] = {
      {1, false, {"View.SplitSpecial -> 0&", "View.Type -> 1&", "View.Type -> 1&", "View.Type = 3&"}},
      {2, false, {"View.SplitSpecial -> 0&", "View.Type -> 2&", "View.Type -> 2&", "View.Type = 3&"}},
      {3, true,
       {"View.SplitSpecial -> 19&", "Panes.Item(2&)", "Pane.Close()", "View.Type -> 3&",
        "View.Type -> 3&"}},
  };
  for (const Case& c : cases) {
    auto report = NewReport();
    report->QVAddTitle("Title");
    qv::ObjectPtr view = Engine({"ActiveWindow", "View"}).ToObject();
    if (c.split) {
      qv::Variant pane[] = {int32_t{19}};  // a special pane in a second one
      qv::Invoke(*view, "SplitSpecial", qv::kPropertyPut, pane);
    }
    qv::Variant type[] = {c.view};
    qv::Invoke(*view, "Type", qv::kPropertyPut, type);
    recorder_->Clear();
    report->QVAddHeader();
    std::vector<std::string> calls = recorder_->calls();
    ASSERT_GT(calls.size(), 1u);
    calls.erase(calls.begin());  // the GoTo
    calls.resize(c.before_seek.size());
    EXPECT_THAT(calls, ElementsAreArray(c.before_seek)) << c.view;
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Engine({"ActiveWindow", "View", "Type"}).ToLong(), 3);
  }
}

// --- The error frame ---------------------------------------------------------

TEST_F(WordReportClassTest, FirstFailureEndsTheOperationWithOneLogLine) {
  struct Case {
    const char* name;
    std::function<void(qvofcmed_testing::Recorder&)> fail;  // nullptr: the engine's own failure
    std::function<void(WordReport&)> call;
    std::string line;                 // the log line's start
    std::vector<std::string> calls;   // what reached Word
  };
  const Case cases[] = {
      {"missing picture", nullptr, [](WordReport& r) { r.QVAddPicture("no-such.png"); },
       "\"QVAddPicture - 5152: ", {"InlineShapes.AddPicture(\"no-such.png\", False, True)"}},
      {"Save before SaveAs", nullptr, [](WordReport& r) { r.Save(); }, "\"Save - 5152: ",
       {"Document.SaveAs(\"\")"}},
      {"Wingdings left on", [](auto& rec) { rec.FailOn("Selection.TypeText(\"\u00A8", 4198, "Typing failed"); },
       [](WordReport& r) { r.QVList2A("Yes", ""); }, "\"QVList2A - 4198: Typing failed\"",
       {"Selection.Style = -51%", "Font.Name -> \"Times New Roman\"", "Font.Name = \"Wingdings\""}},
      {"bold left on", [](auto& rec) { rec.FailOn("Selection.TypeText(\"Yes", -2147417848, "The object invoked has disconnected from its clients."); },
       [](WordReport& r) { r.QVList2("Yes"); },
       "\"QVList2 - -2147417848: The object invoked has disconnected from its clients.\"",
       {"Selection.Style = -51%", "Font.Bold = 9999998&"}},
      {"second paragraph mark", [](auto& rec) { rec.FailOn("Selection.TypeParagraph", 5, "Invalid procedure call or argument", 1); },
       [](WordReport& r) { r.QVTypeParagraph(3); },
       "\"QVTypeParagraph - 5: Invalid procedure call or argument\"", {"Selection.TypeParagraph()"}},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ + "/qvofcmed.log");
    auto report = NewReport();
    if (c.fail) c.fail(*recorder_);
    EXPECT_NO_THROW(c.call(*report)) << c.name;
    EXPECT_THAT(recorder_->calls(), ElementsAreArray(c.calls)) << c.name;
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u) << c.name << ": " << Log();
    EXPECT_THAT(lines[0], StartsWith(c.line)) << c.name;
    EXPECT_EQ(lines[0].back(), '"') << c.name;
  }
}

TEST_F(WordReportClassTest, WhatAFailingOperationSwitchedOnStaysOn) {
  auto report = NewReport();
  recorder_->FailOn("Selection.TypeText(\"\u00A8", 4198, "Typing failed");
  report->QVList2A("Yes", "");
  EXPECT_EQ(Engine({"Selection", "Font", "Name"}).ToString(), "Wingdings");
}

TEST_F(WordReportClassTest, SaveUsesTheNameLastGivenToSaveAsEvenWhenRefused) {
  auto report = NewReport();
  const std::string a = dir_ + "/a.docx", b = dir_ + "/b.docx", refused = dir_ + "/no/such/c.docx";
  report->SaveAs(a);
  report->SaveAs(b);
  fs::remove(b);
  report->Save();
  EXPECT_TRUE(fs::exists(b));
  EXPECT_EQ(Log(), "");

  report->SaveAs(refused);
  report->Save();
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u) << Log();
  EXPECT_THAT(lines[0], StartsWith("\"SaveAs - 5152: "));
  EXPECT_THAT(lines[1], StartsWith("\"Save - 5152: "));
  EXPECT_THAT(recorder_->calls(), ::testing::Contains("Document.SaveAs(\"" + refused + "\")").Times(2));
}

TEST_F(WordReportClassTest, AfterQuitEveryCallLogsOneLineAndReturns) {
  WriteFile(dir_ + "/qvofcmed.log", "\"an earlier line\"\r\n");
  auto report = NewReport();
  report->Quit();
  EXPECT_EQ(report->get_Connected(), qv::True);
  // Every method, late bound as a host calls it, with sample arguments.
  const qv::InterfaceInfo& info = report->Interface();
  std::vector<std::string> expected = {"\"an earlier line\""};
  for (const qv::MemberInfo& m : info.members()) {
    if (m.kind != qv::kMethod) continue;
    std::vector<qv::Variant> args;
    for (const qv::ParamInfo& p : m.params)
      args.push_back(p.type == qv::VarType::kInteger ? qv::Variant(int16_t{2}) : qv::Variant("x"));
    EXPECT_NO_THROW(qv::Invoke(*report, m.name, qv::kMethod, args)) << m.name;
    expected.push_back("\"" + m.name + " - 462: ");
  }
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), expected.size()) << Log();
  EXPECT_EQ(lines[0], expected[0]);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_THAT(lines[i], StartsWith(expected[i]));
  EXPECT_THAT(lines[1], HasSubstr("The remote server machine does not exist or is unavailable"));
}

TEST_F(WordReportClassTest, ALogThatCannotBeWrittenIsTheOperationsError) {
  struct Case {
    const char* name;
    int error;  // injected errno of the open, or 0: qvofcmed.log is a folder
    bool on_write;
    int32_t number;
  };
  const Case cases[] = {
      {"log is a folder", 0, false, 75},
      {"no permission", EACCES, false, 70},
      {"disk full", ENOSPC, true, 61},
  };
  static int g_error = 0;
  for (const Case& c : cases) {
    auto report = NewReport();
    files::SystemCalls calls = files::CurrentSystemCalls();
    g_error = c.error;
    if (c.error && !c.on_write)
      calls.open = [](const char*, int, mode_t) { errno = g_error; return -1; };
    if (c.error && c.on_write)
      calls.write = [](int, const void*, size_t) -> ssize_t { errno = g_error; return -1; };
    if (!c.error) fs::create_directory(dir_ + "/qvofcmed.log");
    const files::SystemCalls* previous = files::SetSystemCallsForTesting(&calls);
    // An operation that does not fail leaves the log alone.
    const qv::Error fine = ErrorRaisedBy([&] { report->QVNormal("fine"); });
    const qv::Error e = ErrorRaisedBy([&] { report->QVAddPicture("no-such.png"); });
    files::SetSystemCallsForTesting(previous);
    EXPECT_EQ(fine.number(), 0) << c.name;
    EXPECT_EQ(e.number(), c.number) << c.name << ": " << e.description();
    EXPECT_EQ(e.source(), "qvofcmed") << c.name;
    EXPECT_THAT(e.description(), HasSubstr("qvofcmed.log")) << c.name;
    fs::remove_all(dir_ + "/qvofcmed.log");
  }
}

TEST_F(WordReportClassTest, WithoutAnEngineTheObjectExistsAndEveryCallLogs) {
  qvofcmed_testing::InstallMissingWord();
  qv::ObjectPtr report = qv::CreateObject("qvofcmed.WordReport");
  EXPECT_EQ(qv::Invoke(*report, "Connected", qv::kPropertyGet).ToBoolean(), qv::False);
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u) << Log();
  EXPECT_THAT(lines[0], StartsWith("\"Class_Initialize - 429: ActiveX component can't create object"));
  EXPECT_NO_THROW(qv::Invoke(*report, "AddDoc", qv::kMethod));
  EXPECT_NO_THROW(qv::Invoke(*report, "QVHeading1", qv::kMethod, {"Results"}));
  lines = LogLines();
  ASSERT_EQ(lines.size(), 3u) << Log();
  EXPECT_THAT(lines[1], StartsWith("\"AddDoc - 91: Object variable or With block variable not set"));
  EXPECT_THAT(lines[2], StartsWith("\"QVHeading1 - 91: "));
  report.reset();  // released without a line
  EXPECT_EQ(LogLines().size(), 3u);
}

TEST_F(WordReportClassTest, ResetOptionsRestoresWhatConstructionFound) {
  auto options = [&] {
    return std::vector<int>{Engine({"Options", "CheckSpellingAsYouType"}).ToLong(),
                            Engine({"Options", "CheckGrammarAsYouType"}).ToLong(),
                            Engine({"Options", "AllowFastSave"}).ToLong()};
  };
  auto report = NewReport();
  EXPECT_THAT(options(), ElementsAre(0, 0, 0));
  report->ResetOptions();
  EXPECT_THAT(options(), ElementsAre(-1, -1, 0));
  EXPECT_THAT(recorder_->calls(), ElementsAre("Options.CheckSpellingAsYouType = True",
                                              "Options.CheckGrammarAsYouType = True"));

  // Construction that fails before reading the options restores False
  // (nothing read converts to False).
  recorder_->FailOn("Options.CheckSpellingAsYouType", 4198, "Options unavailable");
  auto early = std::make_shared<WordReport>();
  EXPECT_EQ(early->get_Connected(), qv::True);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0], "\"Class_Initialize - 4198: Options unavailable\"");
  early->ResetOptions();
  EXPECT_THAT(options(), ElementsAre(0, 0, 0));
}

TEST_F(WordReportClassTest, ReleaseLeavesWordRunning) {
  auto report = NewReport();
  report->QVNormal("kept");
  const qv::ObjectPtr app = recorder_->engine();
  report.reset();
  EXPECT_EQ(Engine({"Documents", "Count"}).ToLong(), 1);
  EXPECT_EQ(Engine({"Selection", "Start"}).ToLong(), 5);
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace qvofcmed
