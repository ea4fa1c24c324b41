// qv collect as a user runs it, against local FTP and HTTP servers, with
// its settings in a scratch registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "transfer/ftp_servers.h"
#include "transfer/http_servers.h"
#include "testing/process.h"

namespace {

using testing_support::MakeTempDir;
using testing_support::ProcessResult;
using testing_support::ReadFile;
using testing_support::RunProcess;
using testing_support::WriteFile;
using namespace transfer_testing;
namespace fs = std::filesystem;

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
  return names;
}

class QvCollectTest : public ::testing::Test {
 protected:
  ProcessResult Qv(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
    args.insert(args.begin(), QV_EXE);
    env["QV_REGISTRY_DIR"] = registry_;
    return RunProcess(args, env);
  }
  std::string registry_ = MakeTempDir("collect-registry");
  std::string out_ = MakeTempDir("collect-out") + "/responses";
};

TEST_F(QvCollectTest, CollectsTheWsrFilesOverFtp) {
  FtpFixture f = StartPyFtp();
  fs::create_directories(f.root + "/in");
  for (const char* name : {"a.wsr", "b.WSR", "C.wsr"}) WriteFile(f.root + "/in/" + name, name);
  WriteFile(f.root + "/in/notes.txt", "not a response");
  ProcessResult r = Qv({"collect", "--protocol", "FTP", "--server", "127.0.0.1", "--port",
                        std::to_string(f.port()), "--user", f.user, "--directory", "in",
                        "--passive", "--folder", out_},
                       {{"QV_PASSWORD", f.password}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Entries(out_), (std::set<std::string>{"A.WSR", "B.WSR", "C.WSR"}));
  EXPECT_EQ(ReadFile(out_ + "/A.WSR"), "a.wsr");
  EXPECT_EQ(Entries(f.root + "/in"), (std::set<std::string>{"notes.txt"}));
  EXPECT_NE(r.out.find("collected 3 of 3 response files (15 bytes)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("0 failures"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find(f.password), std::string::npos);
}

TEST_F(QvCollectTest, ReadsItsSettingsThroughPreferenceLoader) {
  FtpFixture f = StartPyFtp();
  WriteFile(f.root + "/x.wsr", "x");
  const std::string script = registry_ + "/settings.lua";
  WriteFile(script, "local p = CreateObject('qvhelper.PreferenceLoader')\n"
                    "p.Protocol = 'ftp'\np.PortNumber = " + std::to_string(f.port()) +
                        "\np.Timeout = 5\np.FTPPassiveMode = true\n");
  ProcessResult set = Qv({"run", script});
  ASSERT_EQ(set.exit_code, 0) << set.err;
  ProcessResult r = Qv({"collect", "--server", "127.0.0.1", "--user", f.user, "--folder", out_},
                       {{"QV_PASSWORD", f.password}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Entries(out_), (std::set<std::string>{"X.WSR"}));
}

TEST_F(QvCollectTest, FailsClearly) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string message;
  };
  const std::string closed = std::to_string(testing_support::FreePort());
  const Case cases[] = {
      {{"--protocol", "FTP", "--server", "127.0.0.1", "--port", closed, "--folder", out_}, 1,
       "qv collect: cannot connect to FTP server 127.0.0.1 port " + closed},
      {{"--protocol", "HTTP", "--server", "127.0.0.1", "--port", "1", "--survey", "S", "--folder",
        out_},
       1, "qv collect: cannot connect to http server 127.0.0.1 port 1"},
      {{"--protocol", "HTTP", "--server", "127.0.0.1", "--folder", out_}, 1, "--survey NAME"},
      {{"--password", "hunter2"}, 2, "passwords are not taken from the command line"},
      {{"--protocol", "GOPHER"}, 2, "option --protocol: must be FTP or HTTP"},
      {{"--connections", "0"}, 2, "option --connections: needs a number from 1 to 16"},
      {{"--connections=17"}, 2, "option --connections: needs a number from 1 to 16"},
      {{"--port"}, 2, "option --port needs a value"},
      {{"--bogus"}, 2, "unknown option '--bogus'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "collect");
    ProcessResult r = Qv(args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(QvCollectTest, FetchesASurveyFolderOverHttp) {
  HttpFixture f = StartHttpFixture();
  fs::create_directories(f.root + "/Spring Survey");
  WriteFile(f.root + "/Spring Survey/1.WSR", "one\n");
  ProcessResult r = Qv({"collect", "--protocol", "HTTP", "--server", "127.0.0.1", "--port",
                        std::to_string(f.port()), "--no-proxy", "--survey", "Spring Survey",
                        "--folder", out_});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(out_ + "/Spring Survey.responses.txt"), "one\n");
  ProcessResult missing = Qv({"collect", "--protocol", "HTTP", "--server", "127.0.0.1", "--port",
                              std::to_string(f.port()), "--no-proxy", "--survey", "Nope",
                              "--folder", out_});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("no responses for survey 'Nope'"), std::string::npos) << missing.err;
}

}  // namespace
