// qvSPSS: what it hands the module (cuts, lookups, numbers), codes passed
// through, the interface as late-bound hosts see it, and real files.
#include "writer/qvspss.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "qv/component.h"
#include "qv/dispatch.h"
#include "spss/readers.h"
#include "testing/process.h"

namespace qvspsmed {
namespace {

using testing_support::MakeTempDir;

// --- a module that records its calls ---------------------------------------

struct Recorder {
  std::vector<std::string> calls;
  int result = 0;             // what every call returns
  int lookup_result = 0;      // what spssGetVarHandle returns
};
Recorder g_rec;

std::string S(std::string_view s) { return std::string(s); }
std::string D(double d) { return std::to_string(d); }

int Log(std::string call) {
  g_rec.calls.push_back(std::move(call));
  return g_rec.result;
}

const spssio::Module kRecordingModule = {
    [](std::string_view name, int* h) { *h = 42; return Log("OpenWrite " + S(name)); },
    [](int h) { return Log("CloseWrite " + std::to_string(h)); },
    [](int h) { return Log("AbandonWrite " + std::to_string(h)); },
    [](int h, std::string_view id) { return Log("SetIdString " + std::to_string(h) + " " + S(id)); },
    [](int h, std::string_view n, int len) {
      return Log("SetVarName " + std::to_string(h) + " " + S(n) + " " + std::to_string(len));
    },
    [](int h, std::string_view n, std::string_view l) {
      return Log("SetVarLabel " + std::to_string(h) + " " + S(n) + " " + S(l));
    },
    [](int h, std::string_view n, double v, std::string_view l) {
      return Log("SetVarNValueLabel " + std::to_string(h) + " " + S(n) + " " + D(v) + " " + S(l));
    },
    [](int h, std::string_view n, int t, int d, int w) {
      return Log("SetVarPrintFormat " + std::to_string(h) + " " + S(n) + " " + std::to_string(t) +
                 " " + std::to_string(d) + " " + std::to_string(w));
    },
    [](int h) { return Log("CommitHeader " + std::to_string(h)); },
    [](int h, std::string_view n, double* vh) {
      g_rec.calls.push_back("GetVarHandle " + std::to_string(h) + " " + S(n));
      *vh = 3;
      return g_rec.lookup_result;
    },
    [](int h, double vh, double v) {
      return Log("SetValueNumeric " + std::to_string(h) + " " + D(vh) + " " + D(v));
    },
    [](int h, double vh, std::string_view v) {
      return Log("SetValueChar " + std::to_string(h) + " " + D(vh) + " " + S(v));
    },
    [](int h) { return Log("CommitCaseRecord " + std::to_string(h)); },
};

class QvSpssTest : public ::testing::Test {
 protected:
  void SetUp() override { g_rec = Recorder(); }
  std::vector<std::string> Calls() {
    auto c = g_rec.calls;
    g_rec.calls.clear();
    return c;
  }
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(QvSpssTest, CallsBeforeOpenWriteAddressHandleZero) {
  qvSPSS spss(&kRecordingModule);
  g_rec.result = 5;
  EXPECT_EQ(spss.SetVarName("x", 0), 5);
  EXPECT_EQ(spss.CloseWrite(), 5);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SetVarName 0 x 0", "CloseWrite 0"}));
}

TEST_F(QvSpssTest, IdStringAndValueLabelsAreCutInCharacters) {
  qvSPSS spss(&kRecordingModule);
  spss.OpenWrite("/tmp/x.sav");
  Calls();
  // Two-byte characters: the cut counts characters, never splitting one.
  spss.SetIDString(Repeat("é", 70));
  spss.SetIDString(Repeat("é", 64));
  spss.SetVarNValueLabel("q", 7, Repeat("ü", 61));
  spss.SetVarNValueLabel("q", -2, Repeat("ü", 60));
  const std::string long_label = Repeat("Ä", 500);
  spss.SetVarLabel("q", long_label);
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "SetIdString 42 " + Repeat("é", 64),
                         "SetIdString 42 " + Repeat("é", 64),
                         "SetVarNValueLabel 42 q 7.000000 " + Repeat("ü", 60),
                         "SetVarNValueLabel 42 q -2.000000 " + Repeat("ü", 60),
                         "SetVarLabel 42 q " + long_label,  // passed whole
                     }));
}

TEST_F(QvSpssTest, ValuesLookTheVariableUpOnEveryCall) {
  qvSPSS spss(&kRecordingModule);
  spss.OpenWrite("/tmp/x.sav");
  Calls();
  EXPECT_EQ(spss.SetValueNumeric("age", 7), 0);
  EXPECT_EQ(spss.SetValueNumeric("age", -2147483647 - 1), 0);
  EXPECT_EQ(spss.SetValueChar("name", "Zoë"), 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "GetVarHandle 42 age", "SetValueNumeric 42 3.000000 7.000000",
                         "GetVarHandle 42 age", "SetValueNumeric 42 3.000000 -2147483648.000000",
                         "GetVarHandle 42 name", "SetValueChar 42 3.000000 Zoë"}));
  // A failed lookup's code comes back and nothing is set.
  g_rec.lookup_result = 12;
  EXPECT_EQ(spss.SetValueNumeric("nope", 7), 12);
  EXPECT_EQ(spss.SetValueChar("nope", "x"), 12);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetVarHandle 42 nope", "GetVarHandle 42 nope"}));
}

TEST_F(QvSpssTest, EveryCodeIsPassedThrough) {
  const std::vector<std::pair<const char*, std::function<int32_t(qvSPSS&)>>> members = {
      {"CloseWrite", [](qvSPSS& s) { return s.CloseWrite(); }},
      {"OpenWrite", [](qvSPSS& s) { return s.OpenWrite("f.sav"); }},
      {"SetIDString", [](qvSPSS& s) { return s.SetIDString("id"); }},
      {"SetVarName", [](qvSPSS& s) { return s.SetVarName("v", 3); }},
      {"SetVarLabel", [](qvSPSS& s) { return s.SetVarLabel("v", "l"); }},
      {"SetVarNValueLabel", [](qvSPSS& s) { return s.SetVarNValueLabel("v", 1, "l"); }},
      {"CommitHeader", [](qvSPSS& s) { return s.CommitHeader(); }},
      {"SetVarPrintFormat", [](qvSPSS& s) { return s.SetVarPrintFormat("v", 5, 2, 8); }},
      {"SetValueChar", [](qvSPSS& s) { return s.SetValueChar("v", "x"); }},
      {"SetValueNumeric", [](qvSPSS& s) { return s.SetValueNumeric("v", 1); }},
      {"CommitCaseRecord", [](qvSPSS& s) { return s.CommitCaseRecord(); }},
  };
  for (int code : {0, 2, 31, 47, -1, -4, 99}) {
    for (const auto& [name, call] : members) {
      qvSPSS spss(&kRecordingModule);
      g_rec.result = code;
      EXPECT_EQ(call(spss), code) << name << " " << code;
    }
  }
  // The print format's arguments keep their order: type, decimals, width.
  Calls();
  qvSPSS spss(&kRecordingModule);
  spss.SetVarPrintFormat("v", 5, 2, 8);
  EXPECT_EQ(Calls().back(), "SetVarPrintFormat 0 v 5 2 8");
}

TEST_F(QvSpssTest, UnclosedFilesAreAbandoned) {
  {
    qvSPSS spss(&kRecordingModule);
    spss.OpenWrite("a.sav");
    spss.OpenWrite("b.sav");  // a.sav's handle would be lost
  }
  EXPECT_EQ(Calls(), (std::vector<std::string>{"OpenWrite a.sav", "AbandonWrite 42",
                                               "OpenWrite b.sav", "AbandonWrite 42"}));
  { qvSPSS never_opened(&kRecordingModule); }
  EXPECT_TRUE(Calls().empty());
}

// --- the class as hosts create it ------------------------------------------

TEST(QvSpssLibraryTest, MembersInDocumentedOrderLateBound) {
  qv::ObjectPtr obj = qv::CreateObject("qvspsmed.qvSPSS");
  std::vector<std::string> names;
  for (const auto& m : obj->Interface().members()) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "CloseWrite", "OpenWrite", "SetIDString", "SetVarName", "SetVarLabel",
                       "SetVarNValueLabel", "CommitHeader", "SetVarPrintFormat", "SetValueChar",
                       "SetValueNumeric", "CommitCaseRecord"}));
  EXPECT_EQ(obj->Interface().name(), "_qvSPSS");
  // Before OpenWrite: handle 0, the module's invalid-handle code.
  EXPECT_EQ(qv::Invoke(*obj, "setvarname", qv::kMethod, {qv::Variant("x"), qv::Variant(0)}).ToLong(), 5);
}

TEST(QvSpssLibraryTest, WritesAFileReadersAgreeOn) {
  const std::string dir = MakeTempDir("qvspss");
  const std::string path = dir + "/survey.sav";
  qv::ObjectPtr obj = qv::CreateObject("qvspsmed.qvSPSS");
  auto call = [&](const char* member, std::initializer_list<qv::Variant> args) {
    return qv::Invoke(*obj, member, qv::kMethod, args).ToLong();
  };
  ASSERT_EQ(call("OpenWrite", {qv::Variant(path)}), 0);
  const std::string id70 = Repeat("x", 70);
  EXPECT_EQ(call("SetIDString", {qv::Variant(id70)}), 0);  // cut to 64 by the class
  EXPECT_EQ(call("SetVarName", {qv::Variant("q1"), qv::Variant(0)}), 0);
  EXPECT_EQ(call("SetVarName", {qv::Variant("city"), qv::Variant(12)}), 0);
  EXPECT_EQ(call("SetVarLabel", {qv::Variant("q1"), qv::Variant("How satisfied?")}), 0);
  EXPECT_EQ(call("SetVarNValueLabel",
                 {qv::Variant("q1"), qv::Variant(1), qv::Variant(Repeat("n", 61))}),
            0);  // cut to 60 by the class
  EXPECT_EQ(call("SetVarPrintFormat",
                 {qv::Variant("q1"), qv::Variant(5), qv::Variant(0), qv::Variant(2)}),
            0);
  EXPECT_EQ(call("CommitHeader", {}), 0);
  EXPECT_EQ(call("SetValueNumeric", {qv::Variant("nope"), qv::Variant(7)}), 12);
  EXPECT_EQ(call("SetValueNumeric", {qv::Variant("Q1"), qv::Variant(1)}), 0);
  EXPECT_EQ(call("SetValueChar", {qv::Variant("city"), qv::Variant("Zürich")}), 0);
  EXPECT_EQ(call("CommitCaseRecord", {}), 0);
  EXPECT_EQ(call("CommitCaseRecord", {}), 0);
  EXPECT_FALSE(std::filesystem::exists(path));  // not before CloseWrite
  EXPECT_EQ(call("CloseWrite", {}), 0);
  EXPECT_EQ(call("CloseWrite", {}), 5);  // the stored handle is closed now

  const auto view = spss_testing::ReadWithPspp(path);
  ASSERT_TRUE(view.ran && view.messages.empty()) << view.output;
  auto vars = spss_testing::PsppVariables(view);
  EXPECT_EQ(vars["q1"].label, "How satisfied?");
  EXPECT_EQ(vars["q1"].print_format, "F2.0");
  EXPECT_EQ(vars["city"].print_format, "A12");
  EXPECT_EQ(spss_testing::PsppValueLabels(view)["How satisfied?"]["1"], Repeat("n", 60));
  // The header holds all 64; PSPP shows no more than 60 of a file label.
  EXPECT_EQ(view.tables.at("File Label").at(0).at(1), Repeat("x", 60));
  EXPECT_EQ(spss_testing::ReadstatSummary(path)["Table label"], Repeat("x", 64));
  const auto rows = spss_testing::ReadWithReadstat(path);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][1], "Zürich");
  EXPECT_EQ(rows[2][0], "");
}

TEST(QvSpssLibraryTest, ReleasedWithoutCloseWriteLeavesNoFile) {
  const std::string path = MakeTempDir("qvspss_release") + "/out.sav";
  testing_support::WriteFile(path, "previous");
  {
    auto spss = qv::CreateObject<_qvSPSS>("qvspsmed.qvSPSS");
    ASSERT_EQ(spss->OpenWrite(path), 0);
    ASSERT_EQ(spss->SetVarName("x", 0), 0);
    ASSERT_EQ(spss->CommitHeader(), 0);
    ASSERT_EQ(spss->CommitCaseRecord(), 0);
  }
  EXPECT_EQ(testing_support::ReadFile(path), "previous");
}

}  // namespace
}  // namespace qvspsmed
