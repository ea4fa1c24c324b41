// qv sav as a user runs it: CSV and dictionary in, a system file out that
// PSPP and ReadStat read back; every mistake named, and no file left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "spss/readers.h"
#include "testing/process.h"

namespace {

using spss_testing::PsppValueLabels;
using spss_testing::PsppVariables;
using spss_testing::ReadWithPspp;
using spss_testing::ReadWithReadstat;
using testing_support::MakeTempDir;
using testing_support::ProcessResult;
using testing_support::ReadFile;
using testing_support::RunProcess;
using testing_support::WriteFile;

class QvSavTest : public ::testing::Test {
 protected:
  ProcessResult Sav(std::vector<std::string> args) {
    args.insert(args.begin(), {QV_EXE, "sav"});
    return RunProcess(args, {{"QV_COMPONENT_PATH", QV_COMPONENT_DIR}});
  }
  std::string Write(const std::string& name, const std::string& text) {
    WriteFile(dir_ + "/" + name, text);
    return dir_ + "/" + name;
  }
  std::string dir_ = MakeTempDir("qv_sav");
};

TEST_F(QvSavTest, ThreeColumnsWithADictionaryReadBackByPsppAndReadstat) {
  const std::string csv = Write("survey.csv",
                                "q1,city,comment\r\n"
                                "1,Zürich,\"Great, thanks\"\r\n"
                                "5,Köln,\"She said \"\"wow\"\"\nand left\"\r\n"
                                ",Bern,\r\n");
  const std::string dict = Write("survey.json", R"({
  "variables": {
    "q1": {"label": "Satisfaction", "format": "F1.0",
           "values": {"1": "Not at all", "5": "Very"}},
    "comment": {"label": "Comments", "width": 40}
  }
})");
  const std::string sav = dir_ + "/survey.sav";
  const auto r = Sav({csv, sav, "--dictionary", dict, "--id", "Customer survey"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("wrote 3 cases of 3 variables to " + sav), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");  // no progress bar without a terminal

  const auto view = ReadWithPspp(sav);
  ASSERT_TRUE(view.ran && view.messages.empty()) << view.output;
  auto vars = PsppVariables(view);
  ASSERT_EQ(vars.size(), 3u);
  EXPECT_EQ(vars["q1"].label, "Satisfaction");
  EXPECT_EQ(vars["q1"].print_format, "F1.0");
  EXPECT_EQ(vars["city"].print_format, "A7");  // "Zürich" is 7 bytes
  EXPECT_EQ(vars["comment"].label, "Comments");
  EXPECT_EQ(vars["comment"].print_format, "A40");
  auto labels = PsppValueLabels(view)["Satisfaction"];
  EXPECT_EQ(labels["1"], "Not at all");
  EXPECT_EQ(labels["5"], "Very");
  EXPECT_EQ(view.tables.at("File Label").at(0).at(1), "Customer survey");
  const spss_testing::Table expected_list = {{"q1", "city", "comment"},
                                             {"1", "Zürich", "Great, thanks"},
                                             {"5", "Köln", "She said \"wow\"\nand left"},
                                             {".", "Bern", ""}};
  EXPECT_EQ(view.tables.at("Data List"), expected_list);

  // ReadStat gives back the same CSV: the same text, the same numbers (it
  // prints them with six decimals, and system-missing as empty).
  const auto back = ReadWithReadstat(sav);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[0], (std::vector<std::string>{"q1", "city", "comment"}));
  EXPECT_EQ(back[1], (std::vector<std::string>{"1.000000", "Zürich", "Great, thanks"}));
  EXPECT_EQ(back[2], (std::vector<std::string>{"5.000000", "Köln", "She said \"wow\"\nand left"}));
  EXPECT_EQ(back[3], (std::vector<std::string>{"", "Bern", ""}));
}

TEST_F(QvSavTest, ColumnTypesFromTheDataAndTheDictionary) {
  const std::string csv = Write("types.csv",
                                "\xEF\xBB\xBF"  // byte order mark
                                "n,price,code,empty,phone,forced\n"
                                "\n"
                                "-7, 1.5 ,007,,5551234567,12\n"
                                "2147483647,2e3,x1,,1,3\n");
  const std::string dict =
      Write("types.json", R"({"variables": {"forced": {"type": "string"}}})");
  const std::string sav = dir_ + "/types.zsav";
  const auto r = Sav({csv, sav, "--dictionary", dict});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Numbers the writer cannot take as 32-bit whole numbers become text, with
  // a note.
  EXPECT_NE(r.err.find("column 2 \"price\" holds numbers"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("column 5 \"phone\""), std::string::npos) << r.err;
  const auto view = ReadWithPspp(sav);
  ASSERT_TRUE(view.ran && view.messages.empty()) << view.output;
  auto vars = PsppVariables(view);
  EXPECT_EQ(vars["n"].print_format, "F8.2");
  EXPECT_EQ(vars["price"].print_format, "A5");  // " 1.5 " as written
  EXPECT_EQ(vars["code"].print_format, "A3");
  EXPECT_EQ(vars["empty"].print_format, "F8.2");  // no value: numeric, all missing
  EXPECT_EQ(vars["phone"].print_format, "A10");
  EXPECT_EQ(vars["forced"].print_format, "A2");
  const auto rows = ReadWithReadstat(sav);
  ASSERT_EQ(rows.size(), 3u);
  // Strings are padded with blanks in a system file, so trailing blanks do
  // not come back.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"-7.000000", " 1.5", "007", "", "5551234567", "12"}));
  EXPECT_EQ(rows[2][0], "2147483647.000000");
}

TEST_F(QvSavTest, MistakesAreNamedAndLeaveNoFile) {
  struct Case {
    const char* what;
    std::string csv;
    std::string dict;  // "" for none
    std::string message;
  };
  const std::string good = "a,b\n1,x\n";
  const std::vector<Case> cases = {
      {"quote inside a field", "a,b\n1,x\n2,y\"z\n", "", "line 3: a quote inside unquoted field 2"},
      {"quoted field never closed", "a,b\n1,x\n2,\"open\n3,y\n", "",
       "line 3: a quoted field is never closed"},
      {"text after a closing quote", "a,b\n1,\"x\"y\n", "", "line 2: text after the closing quote"},
      {"too few fields", "a,b\n1,x\n2\n", "", "line 3: 1 field, but the first line names 2 columns"},
      {"too many fields, after a multi-line field", "a,b\n1,\"x\ny\"\n2,z,3\n", "",
       "line 4: 3 fields"},
      {"not UTF-8", "a,b\n1,caf\xE9\n", "", "line 2: field 2 is not UTF-8"},
      {"empty file", "", "", "is empty"},
      {"invalid name", "a,first name\n1,x\n", "", "column 2 \"first name\" is not a valid variable name"},
      {"reserved word", "a,with\n1,x\n", "", "column 2 \"with\" is not a valid"},
      {"same name in another case", "Age,AGE\n1,2\n", "",
       "column 2 \"AGE\" has the name of column 1 \"Age\""},
      {"dictionary not JSON", good, "{\"variables\": {\n  \"a\": {\"label\": \"x\",}\n}}",
       "line 2, column"},
      {"number beyond a double", good, "{\"variables\": {\"a\": {\"width\": 1E400}}}",
       "number overflow parsing '1E400'"},
      {"unknown key", good, "{\"variables\": {\n \"a\": {\"lable\": \"x\"}}}",
       "line 2: variable \"a\": unknown key \"lable\""},
      {"not a column", good, "{\"variables\": {\n\n \"c\": {}}}",
       "line 3: variable \"c\" is not a column of"},
      {"numeric with text", good, "{\"variables\": {\"b\": {\"type\": \"numeric\"}}}",
       "line 2: column 2 \"b\" is numeric, but this value is not a whole number"},
      {"format for the other kind", good, "{\"variables\": {\"b\": {\"format\": \"F8.2\"}}}",
       "format F8.2 does not suit a string of 1 bytes (use A1)"},
      {"bad format", good, "{\"variables\": {\"a\": {\"format\": \"F8.8\"}}}",
       "format F8.8 does not suit a numeric variable"},
      {"unknown format", good, "{\"variables\": {\"a\": {\"format\": \"Q8\"}}}",
       "\"format\" must be a format"},
      {"value labels on a string", good,
       "{\"variables\": {\"b\": {\"values\": {\"1\": \"one\"}}}}",
       "value labels are for numeric variables only"},
      {"width below the widest value", "a,b\n1,xyz\n",
       "{\"variables\": {\"b\": {\"width\": 2}}}", "width 2 of \"b\" is less than its widest value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string csv = Write("in.csv", c.csv);
    std::vector<std::string> args = {csv, dir_ + "/new.sav"};
    if (!c.dict.empty()) {
      args.push_back("--dictionary");
      args.push_back(Write("in.json", c.dict));
    }
    auto r = Sav(args);
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/new.sav"));
    // An existing file of that name is kept as it was.
    WriteFile(dir_ + "/old.sav", "previous");
    args[1] = dir_ + "/old.sav";
    r = Sav(args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(ReadFile(dir_ + "/old.sav"), "previous");
  }
  // Nothing else was left in the folder either.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"in.csv", "in.json", "old.sav"}));
}

TEST_F(QvSavTest, UsageMistakesExitWithTwo) {
  EXPECT_EQ(Sav({}).exit_code, 2);
  EXPECT_EQ(Sav({"a.csv"}).exit_code, 2);
  EXPECT_EQ(Sav({"a.csv", "b.sav", "--nope"}).exit_code, 2);
  const auto help = Sav({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--dictionary"), std::string::npos);
  const auto missing = Sav({dir_ + "/none.csv", dir_ + "/x.sav"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("cannot open " + dir_ + "/none.csv"), std::string::npos) << missing.err;
  const auto no_folder = Sav({Write("ok.csv", "a\n1\n"), dir_ + "/no/such/x.sav"});
  EXPECT_EQ(no_folder.exit_code, 1);
  EXPECT_NE(no_folder.err.find("cannot create"), std::string::npos) << no_folder.err;
}

}  // namespace
