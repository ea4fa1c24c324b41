// The `qv` host as a user runs it: qv call, qv classes and qv run.
#include <gtest/gtest.h>

#include <regex>

#include "testing/process.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;

ProcessResult Qv(std::vector<std::string> args, const std::map<std::string, std::string>& env = {}) {
  args.insert(args.begin(), QV_EXE);
  return RunProcess(args, env);
}

TEST(QvCallTest, CallsMembersLateBound) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string out;
  };
  const Case cases[] = {
      {{"call", "qvxmlmed.qvxmlhelper", "EncodeXMLElement", "NAME", "Zoë"}, {}, "<NAME>Zoe</NAME>\n"},
      {{"call", "QVXMLMED.QvXmlHelper", "encodexmlattribute", "ID", "5"}, {}, " ID=\"5\"\n"},
      {{"call", "qvhelper.TimeHelper", "GetStandardTimeBias"},
       {{"TZ", "Asia/Kolkata"}},
       "-5 hours, -30 minutes\n"},
      {{"call", "qvhelper.TimeHelper", "GetCurrentTimeZone"},
       {{"TZ", "UTC"}},
       "Cannot determine current time zone\n"},
      {{"call", "qvhelper.Web", "OpenBrowser", "http://x/"},
       {{"QV_OPEN_COMMAND", "/bin/false"}},
       "False\n"},
      {{"call", "qvhelper.Crypt", "DeCrypt", "", "key"}, {}, "\n"},
  };
  for (const Case& c : cases) {
    ProcessResult r = Qv(c.args, c.env);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
  ProcessResult guid = Qv({"call", "qvhelper.GUID", "Generate"});
  EXPECT_TRUE(std::regex_match(guid.out, std::regex("[0-9A-F]{32}\n"))) << guid.out;
}

TEST(QvCallTest, ReportsErrorsAndExits1) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"call", "no.Such", "X"}, "error 429 (qvrt): ActiveX component can't create object: no.Such"},
      {{"call", "qvhelper.NoClass", "X"}, "error 429 (qvrt)"},
      {{"call", "qvhelper.GUID", "Nope"},
       "error 438 (qvrt): Object doesn't support this property or method"},
      {{"call", "qvhelper.GUID", "Generate", "extra"},
       "error 450 (qvrt): Wrong number of arguments or invalid property assignment"},
      {{"call", "qvhelper.Crypt", "EnCrypt", "only one"}, "error 450 (qvrt)"},
  };
  for (const Case& c : cases) {
    ProcessResult r = Qv(c.args);
    EXPECT_EQ(r.exit_code, 1) << c.args[1];
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Qv({"call"}).exit_code, 2);
  EXPECT_EQ(Qv({"frobnicate"}).exit_code, 2);
}

TEST(QvClassesTest, ListsClassesWithMembersInOrder) {
  ProcessResult r = Qv({"classes", "qvhelper"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("qvhelper.GUID  class {"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("interface _Crypt"), std::string::npos);
  EXPECT_NE(r.out.find(" 1  Function EnCrypt(ByVal vstrUnencrypted As String, ByVal "
                       "vstrEncryptKey As String) As Variant"),
            std::string::npos);
  EXPECT_LT(r.out.find("GetDaylightTimeBias"), r.out.find("GetStandardTimeBias"));

  // Events follow the members of the interface that raises them.
  ProcessResult hooks = Qv({"classes", "qvwinmed"});
  EXPECT_NE(hooks.out.find("2  Property Get Installed() As Boolean\n"
                           "          Event KeyDown(ByVal VKey As Long, ByVal scanCode As Long, "
                           "ByVal ExtendedKey As Boolean, ByVal AltDown As Boolean, ByVal "
                           "Injected As Boolean, ByRef Cancel As Boolean)\n"),
            std::string::npos)
      << hooks.out;

  ProcessResult all = Qv({"classes"});
  EXPECT_NE(all.out.find("qvxmlmed.qvxmlhelper"), std::string::npos);
  EXPECT_NE(all.out.find("qvhelper.TimeHelper"), std::string::npos);
  EXPECT_EQ(Qv({"classes", "nosuchlib"}).exit_code, 1);
}

TEST(QvHelpTest, EveryCommandAnswersHelpWithItsUsage) {
  const char* kCommands[] = {"classes",  "call",     "run",     "reg", "settings",  "register",
                             "unregister", "collect", "sav", "publish", "unpublish"};
  ProcessResult list = Qv({"help"});
  EXPECT_EQ(list.exit_code, 0) << list.err;
  for (const char* command : kCommands) {
    SCOPED_TRACE(command);
    EXPECT_NE(list.out.find(std::string("qv ") + command), std::string::npos) << list.out;
    ProcessResult help = Qv({"help", command});
    EXPECT_EQ(help.exit_code, 0) << help.err;
    EXPECT_EQ(help.out.rfind("usage:", 0), 0u) << help.out;
    EXPECT_NE(help.out.find(std::string("qv ") + command), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(Qv({command, "--help"}).out, help.out);
  }
  // Mistakes: usage on standard error, status 2.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"help", "nosuch"}, {"help", "call", "run"}, {}, {"nosuch"}}) {
    ProcessResult r = Qv(args);
    EXPECT_EQ(r.exit_code, 2) << testing::PrintToString(args);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage:"), std::string::npos);
  }
}

TEST(QvHelpTest, VersionIsTheProjectVersion) {
  ProcessResult r = Qv({"--version"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(std::regex_match(r.out, std::regex("qv \\(Quorvel\\) [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << r.out;
}

class QvRunTest : public ::testing::Test {
 protected:
  ProcessResult RunScript(const std::string& body, std::vector<std::string> extra = {}) {
    const std::string dir = testing_support::MakeTempDir("qvrun");
    const std::string path = dir + "/script.lua";
    testing_support::WriteFile(path, body);
    std::vector<std::string> args{"run", path};
    args.insert(args.end(), extra.begin(), extra.end());
    return Qv(args, {{"QV_OPEN_COMMAND", "/bin/true"}});
  }
};

TEST_F(QvRunTest, CallsObjectsAndConvertsValues) {
  ProcessResult r = RunScript(R"(
    local h = CreateObject("qvxmlmed.qvxmlhelper")
    print(h:EncodeXMLElement("NAME", "Zoë"))
    print(tostring(h))
    local web = CreateObject("qvhelper.Web")
    print(web:OpenBrowser("http://x/") == true)
    local c = CreateObject("qvhelper.Crypt")
    print(c:DeCrypt(c:EnCrypt("secret", "k3y"), "k3y"))
    print(h.EncodeXMLGlyphs ~= nil, arg[1])
  )", {"first"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "<NAME>Zoe</NAME>\n[object _qvxmlhelper]\ntrue\nsecret\ntrue\tfirst\n");
}

TEST_F(QvRunTest, ErrorsAreCatchableValues) {
  ProcessResult r = RunScript(R"(
    local ok, e = pcall(CreateObject, "no.Such")
    print(ok, e.number, e.source)
    print(tostring(e))
    local g = CreateObject("qvhelper.GUID")
    ok, e = pcall(function() return g:Generate(1) end)
    print(e.number)
    ok, e = pcall(function() return g.Missing end)
    print(e.number)
  )");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "false\t429\tqvrt\n"
            "error 429 (qvrt): ActiveX component can't create object: no.Such "
            "(libno.so not found on the component search path)\n"
            "450\n438\n");
}

TEST_F(QvRunTest, UncaughtErrorsPrintWithTheScriptLine) {
  ProcessResult r = RunScript("local x = 1\nlocal o = CreateObject('no.Such')\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("script.lua:2: error 429 (qvrt): "), std::string::npos) << r.err;

  ProcessResult syntax = RunScript("local = 1\n");
  EXPECT_EQ(syntax.exit_code, 1);
  EXPECT_NE(syntax.err.find("script.lua:1:"), std::string::npos) << syntax.err;

  ProcessResult missing = Qv({"run", "/no/such/script.lua"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
}

}  // namespace
