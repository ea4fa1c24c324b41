// qvsocket.qvHTTP against real servers on loopback: the fixture HTTP server
// (plain and TLS), and Tinyproxy with and without proxy authentication.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "transfer/http_servers.h"
#include "qv/component.h"
#include "qvsocket/qvhttp.h"
#include "testing/process.h"

namespace {

using qvsocket::_qvHTTP;
using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;
using namespace transfer_testing;

std::shared_ptr<_qvHTTP> NewHttp() { return qv::CreateObject<_qvHTTP>("qvsocket.qvHTTP"); }

int32_t Connect(_qvHTTP& http, int port, qv::Bool secure = qv::False,
                const std::string& user = "", const std::string& password = "") {
  return http.SetConnection("127.0.0.1", static_cast<int16_t>(port), 5, "", 0, "", "", secure,
                            qv::False, user, password);
}

int32_t ConnectViaProxy(_qvHTTP& http, int port, int proxy_port, const std::string& proxy_user,
                        const std::string& proxy_password, qv::Bool secure = qv::False) {
  return http.SetConnection("127.0.0.1", static_cast<int16_t>(port), 5, "127.0.0.1",
                            static_cast<int16_t>(proxy_port), proxy_user, proxy_password, secure,
                            qv::False, "", "");
}

// Names in `dir` (to see that no temporary file was left behind).
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(QvHttpServerTest, DownloadsAndLeavesNoPartialFileOnFailure) {
  HttpFixture f = StartHttpFixture();
  std::filesystem::create_directories(f.root + "/data");
  WriteFile(f.root + "/data/file.bin", std::string(300000, 'x') + "end");
  const std::string out = MakeTempDir("http-out");
  auto http = NewHttp();
  const int32_t handle = Connect(*http, f.port());
  EXPECT_GE(handle, 1);
  EXPECT_TRUE(f.Requests().empty());  // the test connection makes no request

  EXPECT_EQ(http->GetFile(out + "/file.bin", "/data/file.bin"), 0);
  EXPECT_TRUE(ReadFile(out + "/file.bin") == std::string(300000, 'x') + "end");

  WriteFile(out + "/kept.txt", "old");
  for (const char* resource : {"/data/missing.bin", "/fixture/truncated"}) {
    EXPECT_EQ(http->GetFile(out + "/new.txt", resource), -1) << resource;
    EXPECT_EQ(http->GetFile(out + "/kept.txt", resource), -1) << resource;
  }
  EXPECT_EQ(ReadFile(out + "/kept.txt"), "old");
  // A local folder that does not exist: no request is worth making.
  EXPECT_EQ(http->GetFile(out + "/no/such/dir.txt", "/data/file.bin"), -1);

  // The server goes away after the connection was verified.
  f.server->Stop();
  EXPECT_EQ(http->GetFile(out + "/new.txt", "/data/file.bin"), -1);
  EXPECT_EQ(Entries(out), (std::vector<std::string>{"file.bin", "kept.txt"}));
}

TEST(QvHttpServerTest, TransfersBeforeSetConnectionMakeNoRequest) {
  HttpFixture f = StartHttpFixture();
  WriteFile(f.root + "/a.txt", "a");
  const std::string out = MakeTempDir("http-out");
  WriteFile(out + "/up.txt", "up");
  auto http = NewHttp();
  EXPECT_EQ(http->GetFile(out + "/a.txt", "/a.txt"), -1);
  EXPECT_EQ(http->GetFiles("survey", out + "/responses.txt"), -1);
  EXPECT_EQ(http->PostFile(out + "/up.txt", "/upload"), -1);
  EXPECT_TRUE(f.Requests().empty());
  EXPECT_FALSE(Exists(out + "/a.txt"));
}

TEST(QvHttpServerTest, GetFilesFetchesTheTrimmedEncodedSurveyFolder) {
  HttpFixture f = StartHttpFixture();
  const std::string folder = "Survey a&b #?c";
  std::filesystem::create_directories(f.root + "/" + folder);
  WriteFile(f.root + "/" + folder + "/1.WSR", "first response\n");
  WriteFile(f.root + "/" + folder + "/2.WSR", "second response\n");
  const std::string out = MakeTempDir("http-out");
  auto http = NewHttp();
  ASSERT_GE(Connect(*http, f.port()), 1);
  EXPECT_EQ(http->GetFiles("  " + folder + "  ", "  " + out + "/responses.txt  "), 0);
  EXPECT_EQ(ReadFile(out + "/responses.txt"), "first response\nsecond response\n");
  const auto requests = f.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].find("\"folder\": \"Survey a&b #?c\""), std::string::npos) << requests[0];
  EXPECT_NE(requests[0].find("\"path\": \"/CGI-BIN/QVGetWSR.asp\""), std::string::npos);

  // An unknown folder: the old answer is gone and nothing replaces it.
  EXPECT_EQ(http->GetFiles("nosuch", out + "/responses.txt"), -1);
  EXPECT_FALSE(Exists(out + "/responses.txt"));
}

TEST(QvHttpServerTest, PostsTheFileInFieldFile1) {
  HttpFixture f = StartHttpFixture();
  const std::string dir = MakeTempDir("http-up");
  const std::string body = "line 1\r\n--not a boundary\r\n" + std::string(100000, 'z');
  WriteFile(dir + "/report 1.txt", body);
  auto http = NewHttp();
  ASSERT_GE(Connect(*http, f.port()), 1);
  EXPECT_EQ(http->PostFile(dir + "/report 1.txt", "/upload"), 0);
  EXPECT_EQ(ReadFile(f.uploads + "/report 1.txt"), body);
  const auto requests = f.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].find("\"name\": \"file1\", \"filename\": \"report 1.txt\""),
            std::string::npos)
      << requests[0];
  // A server that refuses the upload, and a local file that is missing (no
  // request at all).
  EXPECT_EQ(http->PostFile(dir + "/report 1.txt", "/no-such-script"), -1);
  EXPECT_EQ(http->PostFile(dir + "/missing.txt", "/upload"), -1);
  EXPECT_EQ(http->PostFile(dir, "/upload"), -1);
  EXPECT_EQ(f.Requests().size(), 2u);
}

// The fixture answers "Expect: 100-continue" as a real server does (curl
// asks for it before a large upload), so uploads from other clients work.
TEST(QvHttpServerTest, TheFixtureAnswersExpectContinue) {
  HttpFixture f = StartHttpFixture();
  const std::string dir = MakeTempDir("http-up");
  const std::string body(2 << 20, 'q');
  WriteFile(dir + "/large.txt", body);
  const testing_support::ProcessResult r = testing_support::RunProcess(
      {"curl", "-sS", "-v", "-o", "/dev/null", "-w", "%{http_code}", "-H", "Expect: 100-continue",
       "-F", "file1=@" + dir + "/large.txt",
       "http://127.0.0.1:" + std::to_string(f.port()) + "/upload"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "200");
  EXPECT_NE(r.err.find("< HTTP/1.1 100 Continue"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(f.uploads + "/large.txt"), body);
  // One request in the log, with its final status.
  const auto requests = f.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].find("\"status\": 200"), std::string::npos) << requests[0];
}

TEST(QvHttpServerTest, SendsBasicCredentialsAndMasksThemInTheTrace) {
  HttpFixture f = StartHttpFixture({"--auth", "bob:s3cret pw"});
  WriteFile(f.root + "/private/r.txt", "private");
  const std::string out = MakeTempDir("http-out");
  const std::string trace = out + "/trace.log";
  auto anonymous = NewHttp(), wrong = NewHttp(), bob = NewHttp();
  ASSERT_GE(Connect(*anonymous, f.port()), 1);
  ASSERT_GE(Connect(*wrong, f.port(), qv::False, "bob", "guess"), 1);
  ASSERT_GE(Connect(*bob, f.port(), qv::False, "bob", "s3cret pw"), 1);
  bob->EnableTrace(trace);
  EXPECT_EQ(anonymous->GetFile(out + "/r.txt", "/private/r.txt"), -1);
  EXPECT_EQ(wrong->GetFile(out + "/r.txt", "/private/r.txt"), -1);
  EXPECT_FALSE(Exists(out + "/r.txt"));
  EXPECT_EQ(bob->GetFile(out + "/r.txt", "/private/r.txt"), 0);
  anonymous->DisableTrace();  // the trace belongs to the whole process
  EXPECT_EQ(bob->GetFile(out + "/again.txt", "/private/r.txt"), 0);
  EXPECT_EQ(ReadFile(out + "/r.txt"), "private");

  const std::string text = ReadFile(trace);
  EXPECT_NE(text.find("> GET /private/r.txt HTTP/1.1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("> Authorization: Basic ********\n"), std::string::npos) << text;
  EXPECT_NE(text.find("< HTTP/1.1 401 Unauthorized\n"), std::string::npos) << text;
  EXPECT_NE(text.find("< HTTP/1.1 200 OK\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Ym9iOnMzY3JldCBwdw"), std::string::npos);  // base64 of bob:s3cret pw
  EXPECT_EQ(text.find("guess"), std::string::npos);
  EXPECT_EQ(text.find("private\n"), std::string::npos);  // no bodies
  EXPECT_EQ(text.find("again.txt"), std::string::npos);   // traced nothing after DisableTrace
}

TEST(QvHttpServerTest, HttpsNeedsTheRightCertificateAuthority) {
  const std::string certs_dir = MakeTempDir("certs");
  const TestCertificates certs = MakeCertificates(certs_dir);
  HttpFixture f = StartHttpFixture({"--cert", certs.cert, "--key", certs.key});
  WriteFile(f.root + "/s.txt", "over tls");
  const std::string out = MakeTempDir("http-out");
  {
    auto http = NewHttp();
    EXPECT_LT(Connect(*http, f.port(), qv::True), 1);  // not trusted by the system store
    EXPECT_EQ(http->GetFile(out + "/s.txt", "/s.txt"), -1);
  }
  ScopedEnv ca("QV_CA_BUNDLE", certs.ca);
  auto http = NewHttp();
  EXPECT_GE(Connect(*http, f.port(), qv::True), 1);
  EXPECT_EQ(http->GetFile(out + "/s.txt", "/s.txt"), 0);
  EXPECT_EQ(ReadFile(out + "/s.txt"), "over tls");
  // Plain HTTP to the TLS port gets no answer it can use.
  auto plain = NewHttp();
  ASSERT_GE(Connect(*plain, f.port()), 1);
  EXPECT_EQ(plain->GetFile(out + "/p.txt", "/s.txt"), -1);
  // Secure set after SetConnection changes nothing: the plain server works
  // on with an unencrypted connection.
  HttpFixture plain_server = StartHttpFixture();
  WriteFile(plain_server.root + "/p.txt", "plain");
  ASSERT_GE(Connect(*plain, plain_server.port()), 1);
  plain->put_Secure(qv::True);
  EXPECT_EQ(plain->GetFile(out + "/p.txt", "/p.txt"), 0);
  EXPECT_EQ(ReadFile(out + "/p.txt"), "plain");
}

TEST(QvHttpServerTest, GoesThroughTheProxy) {
  HttpFixture f = StartHttpFixture();
  WriteFile(f.root + "/p.txt", "via proxy");
  const std::string out = MakeTempDir("http-out");
  Proxy proxy = StartProxy();
  auto http = NewHttp();
  ASSERT_GE(ConnectViaProxy(*http, f.port(), proxy.port(), "   ", ""), 1);
  EXPECT_EQ(http->GetFile(out + "/p.txt", "/p.txt"), 0);
  EXPECT_EQ(ReadFile(out + "/p.txt"), "via proxy");
  EXPECT_TRUE(proxy.LogHas("GET http://127.0.0.1:" + std::to_string(f.port()) + "/p.txt"));
  EXPECT_EQ(http->PostFile(out + "/p.txt", "/upload"), 0);
  EXPECT_TRUE(proxy.LogHas("POST http://127.0.0.1:" + std::to_string(f.port()) + "/upload"));

  // A proxy that is not there fails the test connection.
  auto nowhere = NewHttp();
  EXPECT_LT(ConnectViaProxy(*nowhere, f.port(), testing_support::FreeShortPort(), "", ""), 1);
}

TEST(QvHttpServerTest, AuthenticatesToTheProxy) {
  HttpFixture f = StartHttpFixture();
  WriteFile(f.root + "/p.txt", "via proxy");
  const std::string out = MakeTempDir("http-out");
  Proxy proxy = StartProxy("carol", "pr0xy");
  const std::string trace = out + "/trace.log";
  auto http = NewHttp();
  http->EnableTrace(trace);
  ASSERT_GE(ConnectViaProxy(*http, f.port(), proxy.port(), "carol", "pr0xy"), 1);
  EXPECT_EQ(http->GetFile(out + "/p.txt", "/p.txt"), 0);
  ASSERT_GE(ConnectViaProxy(*http, f.port(), proxy.port(), "carol", "wrong"), 1);
  EXPECT_EQ(http->GetFile(out + "/q.txt", "/p.txt"), -1);
  // Blank credentials are sent as none: the proxy asks for them.
  ASSERT_GE(ConnectViaProxy(*http, f.port(), proxy.port(), "  ", "  "), 1);
  EXPECT_EQ(http->GetFile(out + "/q.txt", "/p.txt"), -1);
  http->DisableTrace();
  EXPECT_FALSE(Exists(out + "/q.txt"));
  const std::string text = ReadFile(trace);
  EXPECT_NE(text.find("> Proxy-Authorization: Basic ********\n"), std::string::npos) << text;
  // Tinyproxy refuses with 401 (not 407) and a Tinyproxy realm.
  EXPECT_NE(text.find("WWW-Authenticate: Basic realm=\"Tinyproxy\""), std::string::npos) << text;
  EXPECT_EQ(text.find("pr0xy"), std::string::npos);
  EXPECT_EQ(text.find("Y2Fyb2w6cHIweHk"), std::string::npos);  // base64 of carol:pr0xy
}

TEST(QvHttpServerTest, TunnelsTlsThroughTheProxyWhenSecure) {
  const TestCertificates certs = MakeCertificates(MakeTempDir("certs"));
  HttpFixture f = StartHttpFixture({"--cert", certs.cert, "--key", certs.key});
  WriteFile(f.root + "/s.txt", "tunnelled");
  const std::string out = MakeTempDir("http-out");
  Proxy proxy = StartProxy();
  ScopedEnv ca("QV_CA_BUNDLE", certs.ca);
  auto http = NewHttp();
  ASSERT_GE(ConnectViaProxy(*http, f.port(), proxy.port(), "", "", qv::True), 1);
  EXPECT_EQ(http->GetFile(out + "/s.txt", "/s.txt"), 0);
  EXPECT_EQ(ReadFile(out + "/s.txt"), "tunnelled");
  EXPECT_TRUE(proxy.LogHas("CONNECT 127.0.0.1:" + std::to_string(f.port())));
}

TEST(QvHttpServerTest, SystemProxySettingsComeFromTheEnvironment) {
  HttpFixture f = StartHttpFixture();
  WriteFile(f.root + "/e.txt", "env");
  const std::string out = MakeTempDir("http-out");
  Proxy proxy = StartProxy();
  const std::string url = "GET http://127.0.0.1:" + std::to_string(f.port()) + "/e.txt";
  ScopedEnv env_proxy("http_proxy", "http://127.0.0.1:" + std::to_string(proxy.port()));
  ScopedEnv no_proxy("no_proxy", "");
  {
    // Proxy type 0 ignores the environment: the request goes direct.
    auto http = NewHttp();
    ASSERT_GE(Connect(*http, f.port()), 1);
    EXPECT_EQ(http->GetFile(out + "/direct.txt", "/e.txt"), 0);
    EXPECT_FALSE(proxy.LogHas(url));
  }
  // The system settings ignore the given proxy host, port and credentials.
  auto http = NewHttp();
  ASSERT_GE(http->SetConnection("127.0.0.1", static_cast<int16_t>(f.port()), 5, "127.0.0.1",
                                static_cast<int16_t>(testing_support::FreeShortPort()),
                                "nobody", "nothing", qv::False, qv::True, "", ""),
            1);
  EXPECT_EQ(http->GetFile(out + "/e.txt", "/e.txt"), 0);
  EXPECT_TRUE(proxy.LogHas(url));
  EXPECT_EQ(ReadFile(out + "/e.txt"), "env");
}

}  // namespace
