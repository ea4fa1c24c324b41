// qv reg, qv settings, qv register and qv unregister as a user runs them,
// each test with a registry of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "testing/process.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;

class RegistryCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_ = testing_support::MakeTempDir("qvreg");
    data_ = testing_support::MakeTempDir("qvdata");
  }

  ProcessResult Qv(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
    args.insert(args.begin(), QV_EXE);
    env.emplace("QV_REGISTRY_DIR", registry_);
    env.emplace("XDG_DATA_HOME", data_);
    return RunProcess(args, env);
  }

  // A fresh, empty registry for the following commands.
  void EmptyRegistry() { registry_ = testing_support::MakeTempDir("qvreg"); }

  std::string registry_, data_;
};

TEST_F(RegistryCommandTest, SettingsGoThroughThePreferenceLoader) {
  EXPECT_EQ(Qv({"call", "qvhelper.PreferenceLoader", "PortNumber"}).out, "80\n");
  ProcessResult set = Qv({"settings", "Protocol", "ftp"});
  EXPECT_EQ(set.exit_code, 0) << set.err;
  EXPECT_EQ(Qv({"call", "qvhelper.PreferenceLoader", "PortNumber"}).out, "21\n");
  ProcessResult query = Qv({"reg", "query", "HKCU\\Software\\Quorvel\\Default"});
  EXPECT_EQ(query.exit_code, 0) << query.err;
  EXPECT_EQ(query.out,
            "\nHKEY_CURRENT_USER\\Software\\Quorvel\\Default\n"
            "    WebResponseProtocol    REG_SZ    FTP\n");

  EXPECT_EQ(Qv({"settings", "SocketTraceEnabled", "True"}).exit_code, 0);
  EXPECT_EQ(Qv({"reg", "query", "HKCU\\Software\\Quorvel\\Default", "/v", "HTTPEnableTrace"}).out,
            "\nHKEY_CURRENT_USER\\Software\\Quorvel\\Default\n"
            "    HTTPEnableTrace    REG_SZ    T\n");

  // Every property with its value, in interface order; the proxy password
  // is never shown.
  Qv({"reg", "add", "HKCU\\Software\\Quorvel\\Default", "/v", "WebResponseProxyPassword", "/d", "s3cret"});
  ProcessResult all = Qv({"settings"});
  EXPECT_EQ(all.exit_code, 0) << all.err;
  EXPECT_TRUE(std::regex_search(all.out, std::regex("^AnonymousRespondentCount +0\n")));
  EXPECT_TRUE(std::regex_search(all.out, std::regex("\nPortNumber +21\n")));
  EXPECT_TRUE(std::regex_search(all.out, std::regex("\nSocketTraceEnabled +True\n")));
  EXPECT_TRUE(std::regex_search(all.out, std::regex("\nProxyPassword +\\*+\n")));
  EXPECT_EQ(all.out.find("s3cret"), std::string::npos);
  EXPECT_TRUE(std::regex_search(all.out, std::regex("\nAppName +Quorvel\n$")));

  struct Bad {
    std::vector<std::string> args;
    int code;
    const char* err;
  };
  const Bad bad[] = {
      {{"settings", "AppName", "x"}, 1, "cannot be changed"},
      {{"settings", "Colour", "x"}, 1, "no setting Colour"},
      {{"settings", "Timeout", "soon"}, 1, "error 13 (qvrt): Type mismatch"},
      {{"settings", "Timeout"}, 2, "usage"},
  };
  for (const Bad& b : bad) {
    ProcessResult r = Qv(b.args);
    EXPECT_EQ(r.exit_code, b.code) << b.args[1];
    EXPECT_NE(r.err.find(b.err), std::string::npos) << r.err;
  }
  // A stored port that is no number shows its error and fails the listing.
  Qv({"reg", "add", "HKCU\\Software\\Quorvel\\Default", "/v", "FTPWebResponsePortNumber", "/d", "x"});
  ProcessResult broken = Qv({"settings"});
  EXPECT_EQ(broken.exit_code, 1);
  EXPECT_TRUE(std::regex_search(broken.out, std::regex("\nPortNumber +error 13 \\(qvrt\\)")));
}

TEST_F(RegistryCommandTest, RegAddsQueriesAndDeletes) {
  const std::string key = "HKEY_CURRENT_USER\\Software\\Test";
  struct Add {
    std::vector<std::string> opts;
    std::string line;
  };
  const Add adds[] = {
      {{"/v", "Text", "/d", "hello world"}, "    Text    REG_SZ    hello world"},
      {{"/ve", "/d", "default"}, "    (Default)    REG_SZ    default"},
      {{"/v", "Count", "/t", "REG_DWORD", "/d", "42"}, "    Count    REG_DWORD    0x2a"},
      {{"/v", "Mask", "/t", "reg_dword", "/d", "0xFFFFFFFF"}, "    Mask    REG_DWORD    0xffffffff"},
      {{"/v", "Big", "/t", "REG_QWORD", "/d", "0x100000000"}, "    Big    REG_QWORD    0x100000000"},
      {{"/v", "Bytes", "/t", "REG_BINARY", "/d", "00ff7F"}, "    Bytes    REG_BINARY    00FF7F"},
      {{"/v", "List", "/t", "REG_MULTI_SZ", "/d", "a\\0b"}, "    List    REG_MULTI_SZ    a\\0b"},
      {{"/v", "Path", "/t", "REG_EXPAND_SZ", "/d", "%HOME%/x"}, "    Path    REG_EXPAND_SZ    %HOME%/x"},
  };
  std::string want = "\n" + key + "\n";
  for (const Add& a : adds) {
    std::vector<std::string> args{"reg", "add", key};
    args.insert(args.end(), a.opts.begin(), a.opts.end());
    ProcessResult r = Qv(args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "The operation completed successfully.\n");
    want += a.line + "\n";
  }
  EXPECT_EQ(Qv({"reg", "add", "HKCU\\Software\\Test\\Sub"}).exit_code, 0);
  want += "\n" + key + "\\Sub\n";
  EXPECT_EQ(Qv({"reg", "query", key}).out, want);
  // Any spelling finds the key; it is shown as asked for.
  EXPECT_EQ(Qv({"reg", "query", "hkcu\\software\\TEST", "/v", "text"}).out,
            "\nHKEY_CURRENT_USER\\software\\TEST\n    text    REG_SZ    hello world\n");

  EXPECT_EQ(Qv({"reg", "delete", key, "/v", "TEXT", "/f"}).exit_code, 0);
  EXPECT_EQ(Qv({"reg", "query", key, "/v", "Text"}).exit_code, 1);
  EXPECT_EQ(Qv({"reg", "delete", key, "/va"}).exit_code, 0);
  EXPECT_EQ(Qv({"reg", "query", key}).out, "\n" + key + "\n\n" + key + "\\Sub\n");
  EXPECT_EQ(Qv({"reg", "delete", key}).exit_code, 0);  // the whole tree
  ProcessResult gone = Qv({"reg", "query", key});
  EXPECT_EQ(gone.exit_code, 1);
  EXPECT_EQ(gone.err, "ERROR: The system was unable to find the specified registry key or value.\n");

  struct Bad {
    std::vector<std::string> args;
    int code;
    const char* err;
  };
  const Bad bad[] = {
      {{"reg", "add", "HKCU\\X", "/v", "n", "/t", "REG_DWORD", "/d", "-1"}, 1, "Invalid value for REG_DWORD"},
      {{"reg", "add", "HKCU\\X", "/v", "n", "/t", "REG_DWORD", "/d", "4294967296"}, 1, "Invalid value"},
      {{"reg", "add", "HKCU\\X", "/v", "n", "/t", "REG_BINARY", "/d", "abc"}, 1, "even number"},
      {{"reg", "add", "HKCU\\X", "/v", "n", "/t", "REG_WHATEVER"}, 1, "Invalid type"},
      {{"reg", "add", "Software\\X"}, 1, "Invalid key name"},
      {{"reg", "add", "\\\\server\\HKLM\\X"}, 1, "Remote registries"},
      {{"reg", "add", "HKCU\\A\\\\B"}, 1, "empty name"},
      {{"reg", "delete", "HKCU"}, 1, "root key cannot be deleted"},
      {{"reg", "query", "HKCU\\X", "/q"}, 2, "unknown option '/q'"},
      {{"reg", "frob", "HKCU"}, 2, "Invalid operation"},
      {{"reg"}, 2, "usage"},
  };
  for (const Bad& b : bad) {
    ProcessResult r = Qv(b.args);
    EXPECT_EQ(r.exit_code, b.code) << b.args.back();
    EXPECT_NE(r.err.find(b.err), std::string::npos) << r.err;
  }
  // None of the refused adds created its key.
  EXPECT_EQ(Qv({"reg", "query", "HKCU\\X"}).exit_code, 1);
}

TEST_F(RegistryCommandTest, ExportThenImportGivesTheSameRegistry) {
  Qv({"settings", "Protocol", "ftp"});
  Qv({"settings", "Timeout", "30"});
  Qv({"settings", "AnonymousRespondentCount", "12"});
  Qv({"reg", "add", "HKCU\\Software\\Quorvel\\Default\\Lists", "/v", "Zoë", "/t", "REG_MULTI_SZ",
      "/d", "a\\0b"});
  Qv({"reg", "add", "HKLM\\Software\\Classes\\.qvs", "/ve", "/d", "Quorvel.Survey"});
  const std::string query_user = Qv({"reg", "query", "HKCU\\Software\\Quorvel", "/s"}).out;
  const std::string query_classes = Qv({"reg", "query", "HKCR\\.qvs", "/s"}).out;
  EXPECT_NE(query_user.find("AnonymousRespondentCount    REG_DWORD    0xc"), std::string::npos)
      << query_user;

  const std::string dir = testing_support::MakeTempDir("qvexport");
  const std::string user = dir + "/user.reg", classes = dir + "/classes.reg";
  EXPECT_EQ(Qv({"reg", "export", "HKCU\\Software\\Quorvel", user}).exit_code, 0);
  EXPECT_EQ(Qv({"reg", "export", "HKCR\\.qvs", classes, "/regedit4"}).exit_code, 0);
  EXPECT_EQ(testing_support::ReadFile(user).substr(0, 2), "\xFF\xFE");  // UTF-16 as Windows writes
  // An existing file is replaced only with /y.
  ProcessResult again = Qv({"reg", "export", "HKCU\\Software\\Quorvel", user});
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_NE(again.err.find("/y"), std::string::npos);
  EXPECT_EQ(Qv({"reg", "export", "HKCU\\Software\\Quorvel", user, "/y"}).exit_code, 0);
  EXPECT_EQ(Qv({"reg", "export", "HKCU\\Software\\Nothing", dir + "/none.reg"}).exit_code, 1);

  EmptyRegistry();
  EXPECT_EQ(Qv({"reg", "query", "HKCU\\Software\\Quorvel"}).exit_code, 1);
  for (const std::string& file : {user, classes}) {
    ProcessResult r = Qv({"reg", "import", file});
    EXPECT_EQ(r.exit_code, 0) << r.err;
  }
  EXPECT_EQ(Qv({"reg", "query", "HKCU\\Software\\Quorvel", "/s"}).out, query_user);
  EXPECT_EQ(Qv({"reg", "query", "HKCR\\.qvs", "/s"}).out, query_classes);

  // A malformed file names its line and imports nothing.
  testing_support::WriteFile(dir + "/bad.reg",
                             "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\New]\r\n\"a\"=\"1\"\r\n\"b\"=dword:xyz\r\n");
  ProcessResult bad = Qv({"reg", "import", dir + "/bad.reg"});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.err.find("line 5: "), std::string::npos) << bad.err;
  EXPECT_EQ(Qv({"reg", "query", "HKCU\\New"}).exit_code, 1);
}

TEST_F(RegistryCommandTest, RegisteredLibrariesAreFoundWhereverTheyAre) {
  // A copy of the host and of the library in folders of their own, so that
  // neither the search path nor the host's folder can find the library.
  const std::string dir = testing_support::MakeTempDir("qvregister");
  namespace fs = std::filesystem;
  const fs::path bin = fs::path(QV_EXE).parent_path();
  fs::create_directory(dir + "/host");
  fs::create_directory(dir + "/lib");
  fs::copy_file(QV_EXE, dir + "/host/qv");
  fs::copy_file(bin / "libqvhelper.so", dir + "/lib/libqvhelper.so");
  const std::string qv = dir + "/host/qv";
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), qv);
    return RunProcess(args, {{"QV_REGISTRY_DIR", registry_},
                             {"XDG_DATA_HOME", data_},
                             {"QV_COMPONENT_PATH", "/nowhere"}});
  };
  EXPECT_EQ(run({"call", "qvhelper.GUID", "Generate"}).exit_code, 1);

  ProcessResult reg = run({"register", dir + "/lib/libqvhelper.so"});
  ASSERT_EQ(reg.exit_code, 0) << reg.err;
  EXPECT_NE(reg.out.find("registered qvhelper.GUID {5B0F3C21-7A11-4C62-8E90-2D4C0A5E1002} " + dir +
                         "/lib/libqvhelper.so\n"),
            std::string::npos)
      << reg.out;
  ProcessResult guid = run({"call", "qvhelper.GUID", "Generate"});
  EXPECT_EQ(guid.exit_code, 0) << guid.err;
  EXPECT_TRUE(std::regex_match(guid.out, std::regex("[0-9A-F]{32}\n"))) << guid.out;
  EXPECT_EQ(run({"reg", "query", "HKCR\\qvhelper.GUID\\CLSID"}).out,
            "\nHKEY_CLASSES_ROOT\\qvhelper.GUID\\CLSID\n"
            "    (Default)    REG_SZ    {5B0F3C21-7A11-4C62-8E90-2D4C0A5E1002}\n");

  ProcessResult unreg = run({"unregister", dir + "/lib/libqvhelper.so"});
  EXPECT_EQ(unreg.exit_code, 0) << unreg.err;
  EXPECT_EQ(run({"call", "qvhelper.GUID", "Generate"}).exit_code, 1);
  EXPECT_EQ(run({"reg", "query", "HKCR\\CLSID"}).out, "\nHKEY_CLASSES_ROOT\\CLSID\n");

  EXPECT_EQ(run({"register", dir + "/lib/missing.so"}).exit_code, 1);
  EXPECT_EQ(run({"register"}).exit_code, 2);
}

}  // namespace
