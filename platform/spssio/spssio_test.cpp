// The module's calls: result codes for every misuse, names, formats, cuts,
// handles and short names.
#include "spssio/spssio.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "spssio/dictionary.h"
#include "spssio/print_format.h"
#include "spssio/short_names.h"
#include "spssio/variable_name.h"
#include "testing/process.h"

namespace spssio {
namespace {

using testing_support::MakeTempDir;

// A file open for writing in a fresh folder; abandoned at the end.
class OpenFile {
 public:
  explicit OpenFile(const std::string& name = "t.sav") {
    path_ = MakeTempDir("spssio") + "/" + name;
    EXPECT_EQ(spssOpenWrite(path_, &fh_), SPSS_OK);
  }
  ~OpenFile() { spssAbandonWrite(fh_); }
  int fh() const { return fh_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fh_ = 0;
};

// Declares numeric "num" and string "str" (width 4); commits when asked.
void Declare(int fh, bool commit) {
  ASSERT_EQ(spssSetVarName(fh, "num", 0), SPSS_OK);
  ASSERT_EQ(spssSetVarName(fh, "str", 4), SPSS_OK);
  if (commit) {
    ASSERT_EQ(spssCommitHeader(fh), SPSS_OK);
  }
}

double VarHandle(int fh, const std::string& name) {
  double vh = 0;
  EXPECT_EQ(spssGetVarHandle(fh, name, &vh), SPSS_OK) << name;
  return vh;
}

struct Misuse {
  const char* what;
  enum Stage { kOpen, kDeclared, kCommitted } stage;
  std::function<int(int fh)> call;
  int expected;
};

TEST(SpssioTest, MisuseGetsItsCode) {
  const std::vector<Misuse> cases = {
      {"value before commit", Misuse::kDeclared,
       [](int fh) { return spssSetValueNumeric(fh, 1, 1); }, SPSS_DICT_NOTCOMMIT},
      {"string value before commit", Misuse::kDeclared,
       [](int fh) { return spssSetValueChar(fh, 2, "a"); }, SPSS_DICT_NOTCOMMIT},
      {"variable handle before commit", Misuse::kDeclared,
       [](int fh) { double v; return spssGetVarHandle(fh, "num", &v); }, SPSS_DICT_NOTCOMMIT},
      {"case before commit", Misuse::kDeclared, [](int fh) { return spssCommitCaseRecord(fh); },
       SPSS_DICT_NOTCOMMIT},
      {"variable after commit", Misuse::kCommitted,
       [](int fh) { return spssSetVarName(fh, "late", 0); }, SPSS_DICT_COMMIT},
      {"label after commit", Misuse::kCommitted,
       [](int fh) { return spssSetVarLabel(fh, "num", "x"); }, SPSS_DICT_COMMIT},
      {"value label after commit", Misuse::kCommitted,
       [](int fh) { return spssSetVarNValueLabel(fh, "num", 1, "x"); }, SPSS_DICT_COMMIT},
      {"format after commit", Misuse::kCommitted,
       [](int fh) { return spssSetVarPrintFormat(fh, "num", SPSS_FMT_F, 0, 8); }, SPSS_DICT_COMMIT},
      {"id after commit", Misuse::kCommitted, [](int fh) { return spssSetIdString(fh, "x"); },
       SPSS_DICT_COMMIT},
      {"second commit", Misuse::kCommitted, [](int fh) { return spssCommitHeader(fh); },
       SPSS_DICT_COMMIT},
      {"commit without variables", Misuse::kOpen, [](int fh) { return spssCommitHeader(fh); },
       SPSS_DICT_EMPTY},
      {"duplicate name, other case", Misuse::kDeclared,
       [](int fh) { return spssSetVarName(fh, "NUM", 3); }, SPSS_DUP_VAR},
      {"duplicate name, Unicode case", Misuse::kOpen,
       [](int fh) {
         spssSetVarName(fh, "größe", 0);
         return spssSetVarName(fh, "GRÖSSE" /* not the same */, 0) == SPSS_OK
                    ? spssSetVarName(fh, "GRÖßE", 0)
                    : -100;
       },
       SPSS_DUP_VAR},
      {"reserved word", Misuse::kOpen, [](int fh) { return spssSetVarName(fh, "with", 0); },
       SPSS_INVALID_VARNAME},
      {"negative length", Misuse::kOpen, [](int fh) { return spssSetVarName(fh, "a", -1); },
       SPSS_INVALID_VARTYPE},
      {"length over 32767", Misuse::kOpen,
       [](int fh) { return spssSetVarName(fh, "a", 32768); }, SPSS_INVALID_VARTYPE},
      {"label of an unknown variable", Misuse::kDeclared,
       [](int fh) { return spssSetVarLabel(fh, "nope", "x"); }, SPSS_VAR_NOTFOUND},
      {"handle of an unknown variable", Misuse::kCommitted,
       [](int fh) { double v; return spssGetVarHandle(fh, "nope", &v); }, SPSS_VAR_NOTFOUND},
      {"value through a made-up variable handle", Misuse::kCommitted,
       [](int fh) { return spssSetValueNumeric(fh, 3, 1); }, SPSS_VAR_NOTFOUND},
      {"value through a fractional variable handle", Misuse::kCommitted,
       [](int fh) { return spssSetValueNumeric(fh, 1.5, 1); }, SPSS_VAR_NOTFOUND},
      {"string on a numeric variable", Misuse::kCommitted,
       [](int fh) { return spssSetValueChar(fh, VarHandle(fh, "num"), "1"); }, SPSS_NUME_EXP},
      {"number on a string variable", Misuse::kCommitted,
       [](int fh) { return spssSetValueNumeric(fh, VarHandle(fh, "str"), 1); }, SPSS_STR_EXP},
      {"value label on a string variable", Misuse::kDeclared,
       [](int fh) { return spssSetVarNValueLabel(fh, "str", 1, "x"); }, SPSS_STR_EXP},
      {"string too long", Misuse::kCommitted,
       [](int fh) { return spssSetValueChar(fh, VarHandle(fh, "str"), "abcde"); },
       SPSS_STR_TOO_LONG},
      {"string as long as the variable", Misuse::kCommitted,
       [](int fh) { return spssSetValueChar(fh, VarHandle(fh, "str"), "abcd"); }, SPSS_OK},
      {"unknown format type", Misuse::kDeclared,
       [](int fh) { return spssSetVarPrintFormat(fh, "num", 99, 0, 8); }, SPSS_INVALID_PRFOR},
      {"string format on a number", Misuse::kDeclared,
       [](int fh) { return spssSetVarPrintFormat(fh, "num", SPSS_FMT_A, 0, 8); },
       SPSS_INVALID_PRFOR},
      {"number format on a string", Misuse::kDeclared,
       [](int fh) { return spssSetVarPrintFormat(fh, "str", SPSS_FMT_F, 0, 4); },
       SPSS_INVALID_PRFOR},
      {"F wider than 40", Misuse::kDeclared,
       [](int fh) { return spssSetVarPrintFormat(fh, "num", SPSS_FMT_F, 0, 41); },
       SPSS_INVALID_PRFOR},
      {"F8.8: no room for the point", Misuse::kDeclared,
       [](int fh) { return spssSetVarPrintFormat(fh, "num", SPSS_FMT_F, 8, 8); },
       SPSS_INVALID_PRFOR},
      {"DATE with decimals", Misuse::kDeclared,
       [](int fh) { return spssSetVarPrintFormat(fh, "num", SPSS_FMT_DATE, 2, 11); },
       SPSS_INVALID_PRFOR},
      {"A narrower than the variable", Misuse::kDeclared,
       [](int fh) { return spssSetVarPrintFormat(fh, "str", SPSS_FMT_A, 0, 3); },
       SPSS_INVALID_PRFOR},
      {"DOLLAR10.2", Misuse::kDeclared,
       [](int fh) { return spssSetVarPrintFormat(fh, "num", SPSS_FMT_DOLLAR, 2, 10); }, SPSS_OK},
      {"AHEX8 on a 4-byte string", Misuse::kDeclared,
       [](int fh) { return spssSetVarPrintFormat(fh, "str", SPSS_FMT_AHEX, 0, 8); }, SPSS_OK},
  };
  for (const Misuse& m : cases) {
    SCOPED_TRACE(m.what);
    OpenFile f;
    if (m.stage != Misuse::kOpen) Declare(f.fh(), m.stage == Misuse::kCommitted);
    EXPECT_EQ(m.call(f.fh()), m.expected);
  }
}

TEST(SpssioTest, InvalidHandlesAreRefusedByEveryCall) {
  OpenFile closed;
  Declare(closed.fh(), true);
  ASSERT_EQ(spssCloseWrite(closed.fh()), SPSS_OK);
  for (int fh : {0, -3, closed.fh(), closed.fh() + 1000}) {
    SCOPED_TRACE(fh);
    double vh = 0;
    EXPECT_EQ(spssCloseWrite(fh), SPSS_INVALID_HANDLE);
    EXPECT_EQ(spssAbandonWrite(fh), SPSS_INVALID_HANDLE);
    EXPECT_EQ(spssSetIdString(fh, "x"), SPSS_INVALID_HANDLE);
    EXPECT_EQ(spssSetVarName(fh, "a", 0), SPSS_INVALID_HANDLE);
    EXPECT_EQ(spssSetVarLabel(fh, "a", "x"), SPSS_INVALID_HANDLE);
    EXPECT_EQ(spssSetVarNValueLabel(fh, "a", 1, "x"), SPSS_INVALID_HANDLE);
    EXPECT_EQ(spssSetVarPrintFormat(fh, "a", SPSS_FMT_F, 0, 8), SPSS_INVALID_HANDLE);
    EXPECT_EQ(spssCommitHeader(fh), SPSS_INVALID_HANDLE);
    EXPECT_EQ(spssGetVarHandle(fh, "a", &vh), SPSS_INVALID_HANDLE);
    EXPECT_EQ(spssSetValueNumeric(fh, 1, 1), SPSS_INVALID_HANDLE);
    EXPECT_EQ(spssSetValueChar(fh, 1, "x"), SPSS_INVALID_HANDLE);
    EXPECT_EQ(spssCommitCaseRecord(fh), SPSS_INVALID_HANDLE);
  }
}

TEST(SpssioTest, HandlesAreSmallDistinctAndNeverReused) {
  OpenFile a, b;
  EXPECT_GT(a.fh(), 0);
  EXPECT_GT(b.fh(), a.fh());
  const int old = a.fh();
  spssAbandonWrite(old);
  OpenFile c;
  EXPECT_NE(c.fh(), old);
  EXPECT_EQ(spssSetVarName(old, "x", 0), SPSS_INVALID_HANDLE);
  EXPECT_EQ(spssSetVarName(c.fh(), "x", 0), SPSS_OK);
}

TEST(SpssioTest, FileThatCannotBeCreated) {
  int fh = 7;
  EXPECT_EQ(spssOpenWrite(MakeTempDir("spssio_missing") + "/no/such/dir/x.sav", &fh),
            SPSS_FILE_OERROR);
  EXPECT_EQ(fh, 0);
  EXPECT_EQ(spssOpenWrite(MakeTempDir("spssio_dir"), &fh), SPSS_FILE_OERROR);  // a folder
}

TEST(SpssioTest, TextCutToItsFieldWithAWarningAndWholeCharacters) {
  OpenFile f;
  Declare(f.fh(), false);
  EXPECT_EQ(spssSetIdString(f.fh(), std::string(64, 'i')), SPSS_OK);
  EXPECT_EQ(spssSetIdString(f.fh(), std::string(65, 'i')), SPSS_EXC_LEN64);
  EXPECT_EQ(spssSetVarLabel(f.fh(), "num", std::string(255, 'l')), SPSS_OK);
  EXPECT_EQ(spssSetVarLabel(f.fh(), "num", std::string(256, 'l')), SPSS_EXC_VARLABEL);
  EXPECT_EQ(spssSetVarNValueLabel(f.fh(), "num", 1, std::string(255, 'v')), SPSS_OK);
  EXPECT_EQ(spssSetVarNValueLabel(f.fh(), "num", 1, std::string(300, 'v')), SPSS_EXC_VALLABEL);
}

TEST(VariableNameTest, Rules) {
  const std::string max64 = "a" + std::string(63, 'b');
  for (const std::string& ok : {std::string("a"), std::string("@x"), std::string("x.y_z#$@1"),
                                max64, std::string("größe"), std::string("Ärger_2"),
                                std::string("ANDY"), std::string("Q1.a")}) {
    EXPECT_TRUE(IsValidVariableName(ok)) << ok;
  }
  for (const std::string& bad :
       {std::string(""), std::string("1abc"), std::string("a b"), std::string("#tmp"),
        std::string("$sys"), std::string("abc."), max64 + "c", std::string("AND"),
        std::string("to"), std::string("a-b"), std::string("_a"), std::string("a\xff"),
        std::string("é") + std::string(63, 'x')}) {
    EXPECT_FALSE(IsValidVariableName(bad)) << bad;
  }
  EXPECT_EQ(FoldName("GrÖßE"), FoldName("größe"));
  EXPECT_NE(FoldName("größe"), FoldName("grösse"));
}

TEST(PrintFormatTest, OutputRules) {
  struct Case {
    PrintFormat f;
    int var_width;
    bool valid;
  };
  const Case cases[] = {
      {{SPSS_FMT_F, 8, 2}, 0, true},      {{SPSS_FMT_F, 1, 0}, 0, true},
      {{SPSS_FMT_F, 40, 16}, 0, true},    {{SPSS_FMT_F, 40, 17}, 0, false},
      {{SPSS_FMT_F, 0, 0}, 0, false},     {{SPSS_FMT_E, 10, 3}, 0, true},
      {{SPSS_FMT_E, 5, 0}, 0, false},     {{SPSS_FMT_DATE, 11, 0}, 0, true},
      {{SPSS_FMT_DATE, 8, 0}, 0, false},  {{SPSS_FMT_ADATE, 10, 0}, 0, true},
      {{SPSS_FMT_DATE_TIME, 23, 2}, 0, true}, {{SPSS_FMT_DATE_TIME, 23, 3}, 0, false},
      {{SPSS_FMT_TIME, 8, 0}, 0, true},   {{SPSS_FMT_PCT, 5, 1}, 0, true},
      {{SPSS_FMT_PCT, 5, 4}, 0, false},   {{SPSS_FMT_PIBHEX, 3, 0}, 0, false},
      {{SPSS_FMT_A, 10, 0}, 10, true},    {{SPSS_FMT_A, 10, 1}, 10, false},
      {{SPSS_FMT_AHEX, 20, 0}, 10, true}, {{SPSS_FMT_AHEX, 21, 0}, 10, false},
      {{SPSS_FMT_A, 300, 0}, 300, true},  {{SPSS_FMT_AHEX, 256, 0}, 128, false},
      {{13, 8, 0}, 0, false},             {{0, 8, 0}, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidPrintFormat(c.f, c.var_width), c.valid) << FormatName(c.f) << " on width "
                                                             << c.var_width;
  }
  EXPECT_EQ(FormatName({SPSS_FMT_DOLLAR, 10, 2}), "DOLLAR10.2");
  EXPECT_EQ(FormatName({SPSS_FMT_DATE, 11, 0}), "DATE11");
  EXPECT_EQ(FormatTypeByName("datetime"), SPSS_FMT_DATE_TIME);
  EXPECT_EQ(FormatTypeByName("NOPE"), 0);
}

TEST(ShortNamesTest, UniqueAgainstEachOtherAndTheSegments) {
  Dictionary dict;
  // Names that fit keep their own; cut ones clash with each other and with
  // the segment names of the very long strings.
  for (const auto& [name, width] : std::vector<std::pair<std::string, int>>{
           {"LongString1", 600}, {"LongString2", 600}, {"LONGSTR1", 0}, {"LONGSTRI_1x", 0},
           {"größe", 0}, {"V1", 0}, {"abcdefg.hij", 0}}) {
    ASSERT_EQ(dict.Add(name, width), SPSS_OK) << name;
  }
  const ShortNames names = AssignShortNames(dict);
  std::vector<std::string> all;
  for (size_t i = 0; i < dict.size(); ++i) {
    all.push_back(names.variables[i]);
    for (const std::string& s : names.segments[i]) all.push_back(s);
  }
  EXPECT_EQ(all.size(), 7u + 2 + 2);
  std::set<std::string> unique(all.begin(), all.end());
  EXPECT_EQ(unique.size(), all.size());
  for (const std::string& s : all) {
    EXPECT_LE(s.size(), 8u) << s;
    EXPECT_TRUE(IsValidVariableName(s)) << s;
  }
  EXPECT_EQ(names.variables[2], "LONGSTR1");  // its own name, before any cut one
  EXPECT_EQ(names.variables[5], "V1");
  EXPECT_NE(names.variables[4], "V1");
  EXPECT_EQ(names.variables[6], "ABCDEFG_");  // a cut never ends in "."
}

}  // namespace
}  // namespace spssio
