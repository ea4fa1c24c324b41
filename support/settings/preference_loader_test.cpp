#include "settings/preference_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "qv/dispatch.h"
#include "settings/settings_testing.h"

namespace qvhelper {
namespace {

using testing::SettingsTest;

// Direct access to the settings key, past the loader.
class Settings {
 public:
  qv::Variant Get(const std::string& name) {
    At(name, REG_SZ);
    return r_.get_Value();
  }
  int32_t TypeOf(const std::string& name) {
    At(name, REG_SZ);
    r_.get_Value();
    return r_.get_ValueType();
  }
  void Set(const std::string& name, const qv::Variant& v, int32_t type = REG_SZ) {
    At(name, type);
    r_.put_Value(v);
  }

 private:
  void At(const std::string& name, int32_t type) {
    r_.put_ClassKey(HKEY_CURRENT_USER);
    r_.put_SectionKey("Software\\Quorvel\\Default");
    r_.put_ValueKey(name);
    r_.put_ValueType(type);
    r_.put_Default(qv::Variant());
  }
  Registry r_;
};

TEST_F(SettingsTest, AnEmptyRegistryGivesTheDefaults) {
  PreferenceLoader p;
  EXPECT_EQ(p.get_Protocol(), "HTTP");
  EXPECT_EQ(p.get_PortNumber(), 80);
  EXPECT_EQ(p.get_Timeout(), 60);
  EXPECT_EQ(p.get_ProxyPort(), 80);
  EXPECT_EQ(p.get_ProxyType(), "Same as Internet Explorer");
  EXPECT_EQ(p.get_ProxyHostName(), "");
  EXPECT_EQ(p.get_ProxyUser(), "");
  EXPECT_EQ(p.get_ProxyPassword(), "");
  EXPECT_EQ(p.get_SecureSession(), qv::False);
  EXPECT_EQ(p.get_FTPPassiveMode(), qv::False);
  EXPECT_EQ(p.get_SocketTraceEnabled(), qv::False);
  EXPECT_EQ(p.get_AnonymousRespondentCount(), 0);
  EXPECT_EQ(p.get_RespondentCategoryMasterListID(), 7);
  EXPECT_EQ(p.get_ConnectURL(), kDefaultHttpServer);
  EXPECT_EQ(p.get_AppName(), "Quorvel");
  EXPECT_EQ(p.get_LocalAppDataFolderPath(), data_dir());
  char cwd[PATH_MAX];
  EXPECT_EQ(p.get_AppPath(), getcwd(cwd, sizeof cwd));

  // Two reads write their default back; the others store nothing.
  Settings s;
  EXPECT_TRUE(s.Get("WebResponseProtocol").is_empty());
  EXPECT_EQ(p.get_ErrorLogFileName(), data_dir() + "/Error.log");
  EXPECT_EQ(s.Get("ErrorLogFileName"), qv::Variant("Error.log"));
  EXPECT_EQ(p.get_WebSurveyResponseDownloadFolder(), data_dir() + "/Quorvel/WebSurveyResponses");
  EXPECT_EQ(s.Get("WebResponseFolder"), qv::Variant(data_dir() + "/Quorvel/WebSurveyResponses"));
  EXPECT_TRUE(s.Get("HTTPWebResponseConnectURL").is_empty());
}

TEST_F(SettingsTest, TheProtocolChoosesTheValueNames) {
  struct Case {
    const char* stored;
    const char* protocol;
    int32_t port;  // with HTTP 8080 and FTP 2121 stored
  };
  const Case cases[] = {
      {"ftp", "FTP", 2121},  {"FTP", "FTP", 2121},   {"http", "HTTP", 8080},
      {"SFTP", "HTTP", 8080}, {"", "HTTP", 8080},     {"   ", "HTTP", 8080},
      // Returned as stored, only upper-cased, so the exact test for "FTP"
      // fails and the HTTP names are used.
      {" ftp ", " FTP ", 8080},
  };
  Settings s;
  s.Set("HTTPWebResponsePortNumber", qv::Variant("8080"));
  s.Set("FTPWebResponsePortNumber", qv::Variant("2121"));
  for (const Case& c : cases) {
    s.Set("WebResponseProtocol", qv::Variant(c.stored));
    PreferenceLoader p;
    EXPECT_EQ(p.get_Protocol(), c.protocol) << c.stored;
    EXPECT_EQ(p.get_PortNumber(), c.port) << c.stored;
  }
  s.Set("WebResponseProtocol", qv::Variant("ftp"));
  s.Set("FTPWebResponsePortNumber", qv::Variant(""));
  PreferenceLoader p;
  EXPECT_EQ(p.get_PortNumber(), 21);
  EXPECT_EQ(p.get_ConnectURL(), kDefaultFtpServer);

  struct Write {
    const char* given;
    const char* stored;
  };
  for (const Write& w : {Write{" ftp ", "FTP"}, Write{"Ftp", "FTP"}, Write{"gopher", "HTTP"},
                         Write{"", "HTTP"}, Write{"http", "HTTP"}}) {
    p.put_Protocol(w.given);
    EXPECT_EQ(s.Get("WebResponseProtocol"), qv::Variant(w.stored)) << w.given;
  }
}

TEST_F(SettingsTest, ProtocolDependentWritesTouchOnlyTheirName) {
  PreferenceLoader p;
  Settings s;
  p.put_Protocol("FTP");
  p.put_Timeout(30);
  p.put_PortNumber(990);
  p.put_SecureSession(qv::True);
  EXPECT_EQ(s.Get("FTPWebResponseTimeout"), qv::Variant("30"));
  EXPECT_EQ(s.Get("FTPWebResponsePortNumber"), qv::Variant("990"));
  EXPECT_EQ(s.Get("FTPSecure"), qv::Variant("T"));
  for (const char* untouched : {"HTTPWebResponseTimeout", "HTTPWebResponsePortNumber", "HTTPSecure"})
    EXPECT_TRUE(s.Get(untouched).is_empty()) << untouched;
  EXPECT_EQ(p.get_Timeout(), 30);
  p.put_Protocol("HTTP");
  EXPECT_EQ(p.get_Timeout(), 60);
  EXPECT_EQ(p.get_SecureSession(), qv::False);
}

TEST_F(SettingsTest, FlagsAreStoredAsTAndF) {
  PreferenceLoader p;
  Settings s;
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* name;
    const char* stored;
  };
  const Case cases[] = {
      {"trace True", [&] { p.put_SocketTraceEnabled(qv::True); }, "HTTPEnableTrace", "T"},
      {"trace 1 is not True", [&] { p.put_SocketTraceEnabled(qv::Bool{1}); }, "HTTPEnableTrace", "F"},
      {"passive 1", [&] { p.put_FTPPassiveMode(qv::Bool{1}); }, "FTPPassiveMode", "T"},
      {"passive False", [&] { p.put_FTPPassiveMode(qv::False); }, "FTPPassiveMode", "F"},
      {"secure 5", [&] { p.put_SecureSession(qv::Bool{5}); }, "HTTPSecure", "T"},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(s.Get(c.name), qv::Variant(c.stored)) << c.what;
  }
  struct Read {
    const char* stored;
    qv::Bool want;
  };
  for (const Read& r : {Read{" t ", qv::True}, Read{"T", qv::True}, Read{"True", qv::False},
                        Read{"Y", qv::False}, Read{"", qv::False}}) {
    s.Set("FTPPassiveMode", qv::Variant(r.stored));
    EXPECT_EQ(p.get_FTPPassiveMode(), r.want) << r.stored;
  }
}

TEST_F(SettingsTest, NumbersConvertOrFail) {
  PreferenceLoader p;
  Settings s;
  struct Case {
    const char* stored;
    int32_t port;
  };
  for (const Case& c : {Case{"8080", 8080}, Case{" 8081 ", 8081}, Case{"0", 80}, Case{"", 80}}) {
    s.Set("HTTPWebResponsePortNumber", qv::Variant(c.stored));
    EXPECT_EQ(p.get_PortNumber(), c.port) << c.stored;
  }
  s.Set("HTTPWebResponsePortNumber", qv::Variant("eighty"));
  try {
    p.get_PortNumber();
    FAIL() << "a port made of letters was read";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.number(), qv::err::kTypeMismatch);
  }
  s.Set("WebResponseProxyPort", qv::Variant("3128"));
  EXPECT_EQ(p.get_ProxyPort(), 3128);

  p.put_AnonymousRespondentCount(41);
  EXPECT_EQ(s.TypeOf("AnonymousRespondentCount"), REG_DWORD);
  EXPECT_EQ(p.get_AnonymousRespondentCount(), 41);
}

TEST_F(SettingsTest, FoldersAndFileNamesUseTheLocalFolder) {
  PreferenceLoader p;
  Settings s;
  // A name written by the Windows application, with a "\" folder in it.
  s.Set("ErrorLogFileName", qv::Variant("Logs\\Quorvel.log"));
  EXPECT_EQ(p.get_ErrorLogFileName(), data_dir() + "/Logs/Quorvel.log");

  const std::string fallback = data_dir() + "/Quorvel/WebSurveyResponses";
  struct Case {
    const char* stored;
    std::string want;
    bool replaced;
  };
  const Case cases[] = {
      {"C:\\Program Files\\Quorvel\\Responses", fallback, true},
      {"c:\\PROGRAM FILES\\x", fallback, true},
      {"C:\\Data\\Program Files", "C:\\Data\\Program Files", false},
      {"D:\\Responses\\", "D:\\Responses", false},
      {"/srv/responses/", "/srv/responses", false},
  };
  for (const Case& c : cases) {
    s.Set("WebResponseFolder", qv::Variant(c.stored));
    EXPECT_EQ(p.get_WebSurveyResponseDownloadFolder(), c.want) << c.stored;
    EXPECT_EQ(s.Get("WebResponseFolder"), qv::Variant(c.replaced ? fallback : std::string(c.stored)))
        << c.stored;
  }

  Registry r;
  r.put_ClassKey(HKEY_LOCAL_MACHINE);
  r.put_SectionKey("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\quorvel.exe");
  r.put_ValueKey("Path");
  r.put_ValueType(REG_SZ);
  r.put_Value(qv::Variant("/opt/quorvel/"));
  EXPECT_EQ(p.get_AppPath(), "/opt/quorvel");
}

TEST_F(SettingsTest, LoadersSeeEachOthersChanges) {
  PreferenceLoader a, b;
  EXPECT_EQ(b.get_Timeout(), 60);
  a.put_Timeout(15);
  EXPECT_EQ(b.get_Timeout(), 15);
  // Late bound, as the host calls it.
  std::vector<qv::Variant> none;
  EXPECT_EQ(qv::Invoke(b, "timeout", qv::kPropertyGet, none), qv::Variant(int32_t{15}));
}

TEST(PreferenceLoaderInterfaceTest, MembersStandInTheirDocumentedOrder) {
  std::vector<std::string> names;
  for (const qv::MemberInfo& m : _PreferenceLoader::Describe().members())
    names.push_back(m.name + (m.kind == qv::kPropertyPut ? "=" : ""));
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "AnonymousRespondentCount", "AnonymousRespondentCount=", "AppPath", "ConnectURL",
                "ErrorLogFileName", "FTPPassiveMode", "FTPPassiveMode=", "SocketTraceEnabled",
                "SocketTraceEnabled=", "PortNumber", "PortNumber=", "Protocol", "Protocol=",
                "ProxyHostName", "ProxyPort", "ProxyPassword", "ProxyUser", "ProxyType",
                "RespondentCategoryMasterListID", "SecureSession", "SecureSession=", "Timeout",
                "Timeout=", "WebSurveyResponseDownloadFolder", "LocalAppDataFolderPath", "AppName"}));
}

}  // namespace
}  // namespace qvhelper
