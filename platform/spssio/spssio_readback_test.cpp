// Files written by the module, read back by PSPP and ReadStat; files lost
// on a failed write or a killed writer never reach their final name.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fs/atomic_file.h"
#include "spss/readers.h"
#include "spssio/spssio.h"
#include "testing/process.h"

namespace spssio {
namespace {

using spss_testing::PsppValueLabels;
using spss_testing::PsppVariables;
using spss_testing::ReadstatSummary;
using spss_testing::ReadWithPspp;
using spss_testing::ReadWithReadstat;
using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;

const std::string kName64 = "Q" + std::string(62, 'x') + "Z";  // 64 bytes
const std::string kVeryLong = std::string(200, 'a') + "ü" + std::string(98, 'b');  // 300 bytes
const std::string kLongest = [] {
  std::string s;
  while (s.size() < 32767) s += "0123456789abcdef";
  return s.substr(0, 32767);
}();

double VarHandle(int fh, const std::string& name) {
  double vh = 0;
  EXPECT_EQ(spssGetVarHandle(fh, name, &vh), SPSS_OK) << name;
  return vh;
}

// Every kind of variable: numeric with labels and a format, short, long and
// very long strings (two whose short names clash, and the widest there is),
// non-ASCII text, a 64-byte name; three cases, the last one empty.
void WriteSample(const std::string& path) {
  int fh = 0;
  ASSERT_EQ(spssOpenWrite(path, &fh), SPSS_OK);
  ASSERT_EQ(spssSetIdString(fh, "Kundenumfrage 2024 – Ergebnisse"), SPSS_OK);
  ASSERT_EQ(spssSetVarName(fh, "score", 0), SPSS_OK);
  ASSERT_EQ(spssSetVarName(fh, "paid", 0), SPSS_OK);
  ASSERT_EQ(spssSetVarName(fh, "code", 8), SPSS_OK);
  ASSERT_EQ(spssSetVarName(fh, "comment", 200), SPSS_OK);
  ASSERT_EQ(spssSetVarName(fh, "LongAnswer1", 300), SPSS_OK);
  ASSERT_EQ(spssSetVarName(fh, "LongAnswer2", 600), SPSS_OK);
  ASSERT_EQ(spssSetVarName(fh, "widest", 32767), SPSS_OK);
  ASSERT_EQ(spssSetVarName(fh, kName64, 0), SPSS_OK);
  ASSERT_EQ(spssSetVarName(fh, "größe", 0), SPSS_OK);
  ASSERT_EQ(spssSetVarLabel(fh, "score", "Zufriedenheit (1–5)"), SPSS_OK);
  ASSERT_EQ(spssSetVarLabel(fh, "LongAnswer1", "First long answer"), SPSS_OK);
  ASSERT_EQ(spssSetVarNValueLabel(fh, "SCORE", 1, "gar nicht"), SPSS_OK);
  ASSERT_EQ(spssSetVarNValueLabel(fh, "score", 5, "sehr"), SPSS_OK);
  ASSERT_EQ(spssSetVarNValueLabel(fh, "score", 5, "sehr zufrieden"), SPSS_OK);  // replaces
  ASSERT_EQ(spssSetVarPrintFormat(fh, "score", SPSS_FMT_F, 0, 3), SPSS_OK);
  ASSERT_EQ(spssSetVarPrintFormat(fh, "paid", SPSS_FMT_DOLLAR, 2, 10), SPSS_OK);
  ASSERT_EQ(spssCommitHeader(fh), SPSS_OK);

  ASSERT_EQ(spssSetValueNumeric(fh, VarHandle(fh, "score"), 5), SPSS_OK);
  ASSERT_EQ(spssSetValueNumeric(fh, VarHandle(fh, "paid"), 1234.5), SPSS_OK);
  ASSERT_EQ(spssSetValueChar(fh, VarHandle(fh, "code"), "AB12"), SPSS_OK);
  ASSERT_EQ(spssSetValueChar(fh, VarHandle(fh, "comment"), "Schön, danke! 東京"), SPSS_OK);
  ASSERT_EQ(spssSetValueChar(fh, VarHandle(fh, "LongAnswer1"), kVeryLong), SPSS_OK);
  ASSERT_EQ(spssSetValueChar(fh, VarHandle(fh, "longanswer2"), "short"), SPSS_OK);
  ASSERT_EQ(spssSetValueChar(fh, VarHandle(fh, "widest"), kLongest), SPSS_OK);
  ASSERT_EQ(spssSetValueNumeric(fh, VarHandle(fh, kName64), -1e10), SPSS_OK);
  ASSERT_EQ(spssSetValueNumeric(fh, VarHandle(fh, "GRÖßE"), 151), SPSS_OK);
  ASSERT_EQ(spssCommitCaseRecord(fh), SPSS_OK);

  ASSERT_EQ(spssSetValueNumeric(fh, VarHandle(fh, "score"), -99), SPSS_OK);
  ASSERT_EQ(spssSetValueNumeric(fh, VarHandle(fh, "paid"), 0.25), SPSS_OK);
  ASSERT_EQ(spssSetValueChar(fh, VarHandle(fh, "code"), "12345678"), SPSS_OK);
  ASSERT_EQ(spssSetValueChar(fh, VarHandle(fh, "LongAnswer2"), std::string(600, 'z')), SPSS_OK);
  ASSERT_EQ(spssSetValueNumeric(fh, VarHandle(fh, "größe"), 152), SPSS_OK);
  ASSERT_EQ(spssCommitCaseRecord(fh), SPSS_OK);

  ASSERT_EQ(spssCommitCaseRecord(fh), SPSS_OK);  // nothing set
  ASSERT_EQ(spssCloseWrite(fh), SPSS_OK);
}

class ReadBackTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadBackTest, PsppSeesDictionaryAndValues) {
  const std::string path = MakeTempDir("spss_readback") + "/sample" + GetParam();
  WriteSample(path);
  const auto view = ReadWithPspp(path);
  ASSERT_TRUE(view.ran) << view.output;
  EXPECT_TRUE(view.messages.empty()) << view.output;  // no warning about any record

  auto vars = PsppVariables(view);
  ASSERT_EQ(vars.size(), 9u) << view.output;
  EXPECT_EQ(vars["score"].label, "Zufriedenheit (1–5)");
  EXPECT_EQ(vars["score"].print_format, "F3.0");
  EXPECT_EQ(vars["score"].write_format, "F3.0");
  EXPECT_EQ(vars["score"].measure, "Scale");
  EXPECT_EQ(vars["paid"].print_format, "DOLLAR10.2");
  EXPECT_EQ(vars["code"].print_format, "A8");
  EXPECT_EQ(vars["comment"].print_format, "A200");
  EXPECT_EQ(vars["LongAnswer1"].print_format, "A300");
  EXPECT_EQ(vars["LongAnswer1"].label, "First long answer");
  EXPECT_EQ(vars["LongAnswer1"].position, 5);
  EXPECT_EQ(vars["LongAnswer2"].print_format, "A600");
  EXPECT_EQ(vars["widest"].print_format, "A32767");
  EXPECT_EQ(vars[kName64].print_format, "F8.2");
  EXPECT_EQ(vars["größe"].position, 9);

  auto labels = PsppValueLabels(view);
  ASSERT_EQ(labels.size(), 1u) << view.output;
  const auto& score_labels = labels.begin()->second;
  ASSERT_EQ(score_labels.size(), 2u);
  EXPECT_EQ(score_labels.at("1"), "gar nicht");
  EXPECT_EQ(score_labels.at("5"), "sehr zufrieden");

  ASSERT_EQ(view.tables.at("File Label").at(0).at(1), "Kundenumfrage 2024 – Ergebnisse");
  const auto& data = view.tables.at("Data List");
  ASSERT_EQ(data.size(), 4u) << view.output;
  EXPECT_EQ(data[1][0], "5");
  EXPECT_EQ(data[1][1], "$1,234.50");
  EXPECT_EQ(data[1][3], "Schön, danke! 東京");
  EXPECT_EQ(data[1][4], kVeryLong);
  EXPECT_EQ(data[1][6], kLongest);
  EXPECT_EQ(data[2][0], "-99");
  EXPECT_EQ(data[3][0], ".");  // system-missing
  EXPECT_EQ(data[3][2], "");   // blanks
}

TEST_P(ReadBackTest, ReadstatSeesTheSameValues) {
  const std::string path = MakeTempDir("spss_readback") + "/sample" + GetParam();
  WriteSample(path);
  std::string error;
  const auto rows = ReadWithReadstat(path, &error);
  ASSERT_EQ(rows.size(), 4u) << error;
  const std::vector<std::string> header = {"score",       "paid",   "code", "comment",
                                           "LongAnswer1", "LongAnswer2", "widest", kName64,
                                           "größe"};
  EXPECT_EQ(rows[0], header);
  EXPECT_DOUBLE_EQ(std::stod(rows[1][0]), 5);
  EXPECT_DOUBLE_EQ(std::stod(rows[1][1]), 1234.5);
  EXPECT_EQ(rows[1][2], "AB12");
  EXPECT_EQ(rows[1][3], "Schön, danke! 東京");
  EXPECT_EQ(rows[1][4], kVeryLong);
  EXPECT_EQ(rows[1][5], "short");
  // ReadStat drops the last byte of a 32767-byte value (of a file PSPP
  // writes too); PSPP reads it whole (above).
  EXPECT_EQ(rows[1][6], kLongest.substr(0, 32766));
  EXPECT_DOUBLE_EQ(std::stod(rows[1][7]), -1e10);
  EXPECT_DOUBLE_EQ(std::stod(rows[1][8]), 151);
  EXPECT_DOUBLE_EQ(std::stod(rows[2][0]), -99);
  EXPECT_DOUBLE_EQ(std::stod(rows[2][1]), 0.25);
  EXPECT_EQ(rows[2][2], "12345678");
  EXPECT_EQ(rows[2][5], std::string(600, 'z'));
  EXPECT_DOUBLE_EQ(std::stod(rows[2][8]), 152);
  for (size_t c = 0; c < header.size(); ++c) EXPECT_EQ(rows[3][c], "") << header[c];

  // ReadStat's view of the dictionary: names, types, labels, value labels.
  const auto meta = nlohmann::json::parse(spss_testing::ReadstatMetadata(path));
  ASSERT_EQ(meta["variables"].size(), 9u);
  const auto& score = meta["variables"][0];
  EXPECT_EQ(score["name"], "score");
  EXPECT_EQ(score["type"], "NUMERIC");
  EXPECT_EQ(score["label"], "Zufriedenheit (1–5)");
  ASSERT_EQ(score["categories"].size(), 2u);
  EXPECT_EQ(score["categories"][0]["code"], 1.0);
  EXPECT_EQ(score["categories"][0]["label"], "gar nicht");
  EXPECT_EQ(score["categories"][1]["label"], "sehr zufrieden");
  EXPECT_EQ(meta["variables"][4]["name"], "LongAnswer1");
  EXPECT_EQ(meta["variables"][4]["type"], "STRING");
  EXPECT_EQ(meta["variables"][4]["label"], "First long answer");

  auto summary = ReadstatSummary(path);
  EXPECT_EQ(summary["Rows"], "3");
  EXPECT_EQ(summary["Columns"], "9");
  EXPECT_EQ(summary["Table label"], "Kundenumfrage 2024 – Ergebnisse");
  EXPECT_EQ(summary["Text encoding"], "UTF-8");
}

// Enough cases to cross many buffer flushes (and, compressed, several zlib
// blocks), all read back.
TEST_P(ReadBackTest, ManyCasesStreamThrough) {
  const std::string path = MakeTempDir("spss_many") + "/many" + GetParam();
  int fh = 0;
  ASSERT_EQ(spssOpenWrite(path, &fh), SPSS_OK);
  ASSERT_EQ(spssSetVarName(fh, "n", 0), SPSS_OK);
  ASSERT_EQ(spssSetVarName(fh, "text", 1000), SPSS_OK);
  ASSERT_EQ(spssCommitHeader(fh), SPSS_OK);
  const int kCases = 12000;  // about 12 MB of case data
  for (int i = 0; i < kCases; ++i) {
    ASSERT_EQ(spssSetValueNumeric(fh, 1, i * 1.5), SPSS_OK);
    ASSERT_EQ(spssSetValueChar(fh, 2, std::string(static_cast<size_t>(i % 997) + 3, 'a' + i % 26)),
              SPSS_OK);
    ASSERT_EQ(spssCommitCaseRecord(fh), SPSS_OK);
  }
  ASSERT_EQ(spssCloseWrite(fh), SPSS_OK);
  std::string error;
  const auto rows = ReadWithReadstat(path, &error);
  ASSERT_EQ(rows.size(), static_cast<size_t>(kCases) + 1) << error;
  for (int i : {0, 1, 4999, kCases - 1}) {
    EXPECT_DOUBLE_EQ(std::stod(rows[static_cast<size_t>(i) + 1][0]), i * 1.5);
    EXPECT_EQ(rows[static_cast<size_t>(i) + 1][1],
              std::string(static_cast<size_t>(i % 997) + 3, static_cast<char>('a' + i % 26)));
  }
  EXPECT_EQ(ReadstatSummary(path)["Rows"], std::to_string(kCases));
}

INSTANTIATE_TEST_SUITE_P(Compression, ReadBackTest, ::testing::Values(".sav", ".zsav"),
                         [](const auto& param_info) { return std::string(param_info.param + 1); });

TEST(ReadBackTest, CutIdStringKeepsWholeCharacters) {
  const std::string path = MakeTempDir("spss_cut") + "/cut.sav";
  int fh = 0;
  ASSERT_EQ(spssOpenWrite(path, &fh), SPSS_OK);
  std::string id;
  for (int i = 0; i < 40; ++i) id += "é";  // 80 bytes
  EXPECT_EQ(spssSetIdString(fh, id), SPSS_EXC_LEN64);
  ASSERT_EQ(spssSetVarName(fh, "x", 0), SPSS_OK);
  ASSERT_EQ(spssCloseWrite(fh), SPSS_OK);  // commits the dictionary itself
  EXPECT_EQ(ReadstatSummary(path)["Table label"], id.substr(0, 64));
  EXPECT_EQ(ReadstatSummary(path)["Rows"], "0");
}

// --- files that must not appear --------------------------------------------

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  return names;
}

TEST(LostFileTest, KilledWriterLeavesNoFileAndAnOldFileIntact) {
  const std::string dir = MakeTempDir("spss_kill");
  for (bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an existing file" : "new file");
    const std::string path = dir + (existing ? "/old.sav" : "/new.sav");
    if (existing) WriteFile(path, "the previous file");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int fh = 0;
      if (spssOpenWrite(path, &fh) != SPSS_OK) _exit(3);
      spssSetVarName(fh, "x", 0);
      spssCommitHeader(fh);
      for (int i = 0; i < 300000; ++i) {  // beyond the first flushes
        spssSetValueNumeric(fh, 1, i + 0.5);
        spssCommitCaseRecord(fh);
      }
      raise(SIGKILL);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    if (existing) {
      EXPECT_EQ(ReadFile(path), "the previous file");
    } else {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
  }
}

// Writes fail with ENOSPC once `g_budget` bytes have gone out.
long g_budget = 0;
ssize_t FullDiskWrite(int fd, const void* data, size_t size) {
  if (g_budget <= 0) {
    errno = ENOSPC;
    return -1;
  }
  const size_t n = std::min(size, static_cast<size_t>(g_budget));
  g_budget -= static_cast<long>(n);
  return ::write(fd, data, n);
}

TEST(LostFileTest, FailedWriteLosesTheNewFileNotTheOldOne) {
  files::SystemCalls calls = files::CurrentSystemCalls();
  calls.write = FullDiskWrite;
  const std::string dir = MakeTempDir("spss_full");
  const std::string path = dir + "/out.sav";
  WriteFile(path, "the previous file");
  for (long budget : {100L, 3L << 20}) {  // the dictionary fails; later cases fail
    SCOPED_TRACE(budget);
    g_budget = budget;
    const files::SystemCalls* previous = files::SetSystemCallsForTesting(&calls);
    int fh = 0;
    ASSERT_EQ(spssOpenWrite(path, &fh), SPSS_OK);
    spssSetVarName(fh, "s", 100);
    int rc = spssCommitHeader(fh);
    for (int i = 0; i < 100000 && rc == SPSS_OK; ++i) {
      spssSetValueChar(fh, 1, "not blank, so stored whole");
      rc = spssCommitCaseRecord(fh);
    }
    EXPECT_EQ(rc, SPSS_FILE_WERROR);
    EXPECT_EQ(spssCommitCaseRecord(fh), SPSS_FILE_WERROR);  // stays failed
    EXPECT_EQ(spssCloseWrite(fh), SPSS_FILE_WERROR);
    files::SetSystemCallsForTesting(previous);
    EXPECT_EQ(ReadFile(path), "the previous file");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"out.sav"});  // nothing left beside it
  }
}

}  // namespace
}  // namespace spssio
