#include "options.h"

#include <optional>

#include "gtest/gtest.h"

namespace qvhost {
namespace {

struct Parsed {
  std::string data, out, dictionary, id, value;
  bool quiet = false, slash_f = false;
  std::vector<std::string> rest;
};

// A parser shaped like the commands': two positionals (the second
// optional), GNU-style values and flags, a Windows-style pair, a refusal.
OptionParser MakeParser(Parsed* p) {
  OptionParser parser("qv test DATA [OUT] [OPTION...]", "qv test");
  parser.Positional("DATA", "input", &p->data)
      .Positional("OUT", "output", &p->out, /*required=*/false)
      .Value("--dictionary", "FILE", "the dictionary", &p->dictionary)
      .Value("--id", "TEXT", "the id", [p](const std::string& v) {
        if (v.size() > 5) return std::string("too long");
        p->id = v;
        return std::string();
      })
      .Flag("--quiet", "no progress", &p->quiet)
      .Value("/v", "NAME", "a value name", &p->value)
      .Flag("/f", "force", &p->slash_f)
      .Refused("--password", "passwords are not taken from the command line");
  return parser;
}

TEST(OptionParserTest, AcceptsEveryDeclaredForm) {
  Parsed p;
  OptionParser parser = MakeParser(&p);
  std::string error;
  ASSERT_TRUE(parser.Parse({"in.csv", "--dictionary", "d.json", "--id=abc", "--quiet", "/V", "Name",
                            "/F", "--", "-out.sav"},
                           &error))
      << error;
  EXPECT_EQ(p.data, "in.csv");
  EXPECT_EQ(p.out, "-out.sav");  // after "--" a leading "-" is a name
  EXPECT_EQ(p.dictionary, "d.json");
  EXPECT_EQ(p.id, "abc");
  EXPECT_TRUE(p.quiet);
  EXPECT_EQ(p.value, "Name");
  EXPECT_TRUE(p.slash_f);
  EXPECT_FALSE(parser.help_requested());
}

TEST(OptionParserTest, EveryMistakeNamesTheArgument) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "missing DATA"},
      {{"a", "--colour"}, "unknown option '--colour'"},
      {{"a", "--dictionary"}, "option --dictionary needs a value (FILE)"},
      {{"a", "--quiet=yes"}, "option --quiet takes no value"},
      {{"a", "--id", "toolong"}, "option --id: too long"},
      {{"a", "b", "c"}, "unexpected argument 'c'"},
      {{"a", "--password=x"}, "passwords are not taken from the command line"},
      {{"a", "--password", "x"}, "passwords are not taken from the command line"},
  };
  for (const Case& c : cases) {
    Parsed p;
    OptionParser parser = MakeParser(&p);
    std::string error;
    EXPECT_FALSE(parser.Parse(c.args, &error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

TEST(OptionParserTest, HelpStopsParsingAndTheUsageListsEverything) {
  Parsed p;
  OptionParser parser = MakeParser(&p);
  std::string error;
  ASSERT_TRUE(parser.Parse({"--help", "--colour"}, &error));
  EXPECT_TRUE(parser.help_requested());
  const std::string usage = parser.Usage();
  EXPECT_EQ(usage.rfind("usage: qv test DATA [OUT] [OPTION...]\n", 0), 0u) << usage;
  for (const char* item : {"DATA", "--dictionary FILE", "--quiet", "/v NAME"})
    EXPECT_NE(usage.find(item), std::string::npos) << item;
  EXPECT_EQ(usage.find("--password"), std::string::npos);
}

TEST(OptionParserTest, RestCollectsTheArgumentsBeyondTheDeclaredOnes) {
  std::string script;
  std::vector<std::string> rest;
  OptionParser parser("qv run SCRIPT [ARG...]", "qv run");
  parser.Positional("SCRIPT", "", &script).Rest(&rest);
  std::string error;
  ASSERT_TRUE(parser.Parse({"s.lua", "x", "/y"}, &error)) << error;
  EXPECT_EQ(script, "s.lua");
  EXPECT_EQ(rest, (std::vector<std::string>{"x", "/y"}));  // an undeclared "/y" is an argument
}

}  // namespace
}  // namespace qvhost
