// qvHTTP without a server: settings, refusals before a verified connection,
// and the initialisation warning. Transfers against real servers are tested
// in tests/transfer/.
#include "http/qvhttp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "net/http.h"
#include "qv/dispatch.h"
#include "qv/warning.h"
#include "testing/fixture_server.h"
#include "testing/process.h"

namespace qvsocket {
namespace {

using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;

TEST(QvHttpTest, InitialisationFailureWarnsAndStillCreates) {
  std::vector<std::pair<std::string, std::string>> shown;
  qv::WarningHandler old = qv::SetWarningHandler(
      [&](const std::string& title, const std::string& text) { shown.emplace_back(title, text); });
  net::testing::SetInitializeFails(true);
  {
    QvHttp http;
    EXPECT_EQ(http.GetFile("/tmp/none", "/x"), -1);
  }
  net::testing::SetInitializeFails(false);
  { QvHttp ok; }
  qv::SetWarningHandler(old);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "qvsocket");
  EXPECT_EQ(shown[0].second, "qvHTTP library initialization failed");
}

TEST(QvHttpTest, ChoosesTheProxyTypeAndPassesBlankCredentialsAsAbsent) {
  // Nothing listens on the port, so every test connection fails at once;
  // the settings chosen are kept all the same.
  const int16_t closed = static_cast<int16_t>(testing_support::FreeShortPort());
  struct Case {
    std::string proxy_host, proxy_user, proxy_password;
    qv::Bool secure, use_system;
    int16_t type;
    std::optional<std::string> user, password;
  };
  const std::optional<std::string> empty = std::string();
  const Case cases[] = {
      {"", "u", "p", qv::False, qv::False, 0, empty, empty},
      {"   ", "u", "p", qv::True, qv::False, 0, empty, empty},
      {" 127.0.0.1 ", "u", "p", qv::False, qv::False, 1, "u", "p"},
      {"127.0.0.1", " u ", "  ", qv::False, qv::False, 1, " u ", std::nullopt},
      {"127.0.0.1", "   ", "", qv::False, qv::False, 1, std::nullopt, std::nullopt},
      {"127.0.0.1", "u", "p", qv::True, qv::False, 2, "u", "p"},
      {"127.0.0.1", "u", "p", qv::False, qv::True, 3, empty, empty},
      {"", "", "", qv::False, qv::True, 3, empty, empty},
      // Only exactly True (-1) selects the system settings.
      {"127.0.0.1", "u", "p", qv::False, qv::Bool{1}, 1, "u", "p"},
  };
  for (const Case& c : cases) {
    QvHttp http;
    EXPECT_LT(http.SetConnection("127.0.0.1", closed, 2, c.proxy_host, closed, c.proxy_user,
                                 c.proxy_password, c.secure, c.use_system, "", ""),
              1);
    EXPECT_EQ(http.proxy_type(), c.type) << "'" << c.proxy_host << "'";
    EXPECT_EQ(http.proxy_user(), c.user) << "'" << c.proxy_user << "'";
    EXPECT_EQ(http.proxy_password(), c.password) << "'" << c.proxy_password << "'";
  }
}

TEST(QvHttpTest, RefusesTransfersWithoutAVerifiedConnection) {
  const std::string dir = MakeTempDir("qvhttp");
  const std::string old = dir + "/old.txt";
  WriteFile(dir + "/up.txt", "data");
  QvHttp never_set, failed;
  const int16_t closed = static_cast<int16_t>(testing_support::FreeShortPort());
  EXPECT_LT(failed.SetConnection("127.0.0.1", closed, 2, "", 0, "", "", qv::False, qv::False, "",
                                 ""),
            1);
  for (QvHttp* http : {&never_set, &failed}) {
    WriteFile(old, "previous answer");
    EXPECT_EQ(http->GetFile(old, "/x"), -1);
    EXPECT_EQ(ReadFile(old), "previous answer");  // GetFile leaves it
    EXPECT_EQ(http->PostFile(dir + "/up.txt", "/upload"), -1);
    // GetFiles deletes its (trimmed) local file before it gives up.
    EXPECT_EQ(http->GetFiles(" survey ", "  " + old + "  "), -1);
    EXPECT_NE(access(old.c_str(), F_OK), 0);
    EXPECT_EQ(http->GetFiles("survey", old), -1);  // a missing file is no error
  }
}

TEST(QvHttpTest, SecurePropertyIsStoredOnly) {
  QvHttp http;
  EXPECT_EQ(http.get_Secure(), qv::False);
  http.put_Secure(qv::Bool{1});
  EXPECT_EQ(http.get_Secure(), qv::Bool{1});
  const int16_t closed = static_cast<int16_t>(testing_support::FreeShortPort());
  http.SetConnection("127.0.0.1", closed, 2, "", 0, "", "", qv::False, qv::False, "", "");
  EXPECT_EQ(http.get_Secure(), qv::False);  // SetConnection overwrites it
}

TEST(QvHttpTest, ConnectionSettingsThatCannotWorkFail) {
  QvHttp http;
  // A negative port (a 16-bit value above 32767), a host that would change
  // the URL, and a host that does not resolve.
  EXPECT_LT(http.SetConnection("127.0.0.1", -1, 2, "", 0, "", "", qv::False, qv::False, "", ""), 1);
  EXPECT_LT(http.SetConnection("127.0.0.1/evil?", 80, 2, "", 0, "", "", qv::False, qv::False, "", ""), 1);
  EXPECT_LT(http.SetConnection("user@127.0.0.1", 80, 2, "", 0, "", "", qv::False, qv::False, "", ""), 1);
  EXPECT_LT(http.SetConnection("no-such-host.invalid", 80, 2, "", 0, "", "", qv::False, qv::False, "", ""), 1);
}

TEST(QvHttpTest, DescribesMembersInDocumentedOrder) {
  const auto& members = _qvHTTP::Describe().members();
  std::vector<std::string> names;
  for (const auto& m : members) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"GetFile", "GetFiles", "PostFile", "Secure", "Secure",
                                             "EnableTrace", "DisableTrace", "SetConnection"}));
  EXPECT_EQ(members[7].params.size(), 11u);
  EXPECT_EQ(members[7].params[1].type, qv::VarType::kInteger);
  EXPECT_EQ(members[7].params[7].type, qv::VarType::kBoolean);
}

TEST(HttpEncodingTest, EncodesResourcesAndValues) {
  EXPECT_EQ(net::EncodeResource("/a b/c?x=1&y=%20#f"), "/a%20b/c?x=1&y=%20%23f");
  EXPECT_EQ(net::EncodeResource("x.txt"), "/x.txt");
  EXPECT_EQ(net::EncodeResource("/Zoë"), "/Zo%C3%AB");
  EXPECT_EQ(net::PercentEncode("a&b #?c/d=é~"), "a%26b%20%23%3Fc%2Fd%3D%C3%A9~");
  EXPECT_EQ(std::string(kResponseScriptPath).size(), 25u);
}

}  // namespace
}  // namespace qvsocket
