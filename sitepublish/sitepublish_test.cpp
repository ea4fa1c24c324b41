// VornClient and its transport against a stand-in qvHTTP that records its
// calls, with the real qvhelper (preferences, log) from the build tree.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <regex>

#include "client/vorn_client.h"
#include "qv/component.h"
#include "qv/dispatch.h"
#include "responses/responses.h"
#include "testing/process.h"

namespace qvvrnmed {
namespace {

// What the stand-in did and is to do.
struct Http {
  int32_t connect_result = 1, post_result = 0, get_result = 0;
  bool raise = false;  // PostFile, GetFile and EnableTrace raise
  std::vector<std::string> calls;
};
Http& TheHttp() {
  static Http http;
  return http;
}

class FakeHttp final : public qv::Implements<qvsocket::_qvHTTP> {
 public:
  int32_t GetFile(const std::string& file, const std::string& url) override {
    Record("GetFile " + file + " " + url);
    return TheHttp().get_result;
  }
  int32_t GetFiles(const std::string&, const std::string&) override { return -1; }
  int32_t PostFile(const std::string& file, const std::string& url) override {
    Record("PostFile " + file + " " + url);
    return TheHttp().post_result;
  }
  qv::Bool get_Secure() override { return qv::False; }
  void put_Secure(qv::Bool) override {}
  void EnableTrace(const std::string& file) override { Record("EnableTrace " + file); }
  void DisableTrace() override { TheHttp().calls.push_back("DisableTrace"); }
  int32_t SetConnection(const std::string& host, int16_t port, int16_t timeout,
                        const std::string& proxy, int16_t proxy_port, const std::string& proxy_user,
                        const std::string& proxy_password, qv::Bool secure, qv::Bool system_proxy,
                        const std::string& user, const std::string& password) override {
    TheHttp().calls.push_back("SetConnection " + host + " " + std::to_string(port) + " " +
                              std::to_string(timeout) + " " + proxy + " " +
                              std::to_string(proxy_port) + " " + proxy_user + " " +
                              proxy_password + " " + std::to_string(int(secure)) + " " +
                              std::to_string(int(system_proxy)) + " " + user + " " + password);
    return TheHttp().connect_result;
  }

 private:
  static void Record(std::string call) {
    TheHttp().calls.push_back(std::move(call));
    if (TheHttp().raise) throw qv::Error(70, "fakesocket", "Permission denied");
  }
};

const qv::LibraryInfo* FakeSocketLibrary(bool with_http) {
  static const qv::ClassInfo classes[] = {
      QV_CLASS(FakeHttp, "qvHTTP", "{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4FF001}")};
  static const qv::LibraryInfo with{qv::kAbiVersion, "qvsocket", "stand-in",
                                    qv::MakeGuid("{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4FF000}"), classes, 1};
  static const qv::LibraryInfo without{qv::kAbiVersion, "qvsocket", "stand-in without classes",
                                       qv::MakeGuid("{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4FF000}"), classes, 0};
  return with_http ? &with : &without;
}

class VornTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string base = testing_support::MakeTempDir("vorn");
    data_ = base + "/data";
    setenv("QV_REGISTRY_DIR", (base + "/registry").c_str(), 1);
    setenv("XDG_DATA_HOME", data_.c_str(), 1);
    qv::RegisterLibrary(FakeSocketLibrary(true));
    TheHttp() = Http{};
    prefs_ = qv::CreateObject("qvhelper.PreferenceLoader");
  }

  void SetTrace(bool on) {
    qv::Invoke(*prefs_, "SocketTraceEnabled", qv::kPropertyPut, {qv::Variant(qv::ToBool(on))});
  }
  std::string Log() { return testing_support::ReadFile(data_ + "/Error.log"); }

  std::string data_;
  qv::ObjectPtr prefs_;
};

TEST(ResponseTest, StartEmptyLoadAndReset) {
  for (const char* name : {"ClientUploadFileToSiteResponse", "ClientRemoveFileResponse",
                           "ServerUploadFileToSiteResponse", "ServerRemoveFileResponse"}) {
    qv::ObjectPtr r = qv::CreateObject(std::string("qvvrnmed.") + name);
    const bool client = std::string(name).rfind("Client", 0) == 0;
    auto get = [&](const char* p) { return qv::Invoke(*r, p, qv::kPropertyGet); };
    auto put = [&](const char* p, qv::Variant v) { qv::Invoke(*r, p, qv::kPropertyPut, {v}); };
    EXPECT_EQ(get("Success"), qv::Variant(int16_t{0})) << name;
    EXPECT_EQ(get("ExceptionMessage"), qv::Variant("")) << name;
    if (client) {
      EXPECT_EQ(get("VornConnectionMade"), qv::Variant(qv::False)) << name;
    }

    put("ExceptionMessage", qv::Variant("kept"));
    if (client) {
      put("VornConnectionMade", qv::Variant(qv::True));
    }
    qv::Invoke(*r, "Load", qv::kMethod, {qv::Variant(int16_t{5})});
    EXPECT_EQ(get("Success"), qv::Variant(int16_t{5})) << name;
    EXPECT_EQ(get("ExceptionMessage"), qv::Variant("kept")) << name;
    if (client) {
      EXPECT_EQ(get("VornConnectionMade"), qv::Variant(qv::True)) << name;
    }

    qv::Invoke(*r, "Load1", qv::kMethod);
    EXPECT_EQ(get("Success"), qv::Variant(int16_t{0})) << name;
    EXPECT_EQ(get("ExceptionMessage"), qv::Variant("")) << name;
    if (client) {
      EXPECT_EQ(get("VornConnectionMade"), qv::Variant(qv::False)) << name;
    }
    // Plain stored values: no checks.
    put("Success", qv::Variant(int16_t{-7}));
    EXPECT_EQ(get("Success"), qv::Variant(int16_t{-7})) << name;
  }
}

TEST(ResponseTest, MembersStandInTheirDocumentedOrder) {
  auto names = [](const qv::InterfaceInfo& info) {
    std::vector<std::string> out;
    for (const qv::MemberInfo& m : info.members())
      out.push_back(m.name + (m.kind == qv::kPropertyPut ? "=" : ""));
    return out;
  };
  const std::vector<std::string> client{"Success", "Success=", "VornConnectionMade",
                                        "VornConnectionMade=", "ExceptionMessage",
                                        "ExceptionMessage=", "Load", "Load1"};
  const std::vector<std::string> server{"Success", "Success=", "ExceptionMessage",
                                        "ExceptionMessage=", "Load", "Load1"};
  EXPECT_EQ(names(_ClientUploadFileToSiteResponse::Describe()), client);
  EXPECT_EQ(names(_ClientRemoveFileResponse::Describe()), client);
  EXPECT_EQ(names(_ServerUploadFileToSiteResponse::Describe()), server);
  EXPECT_EQ(names(_ServerRemoveFileResponse::Describe()), server);
  EXPECT_EQ(names(_VornClient::Describe()),
            (std::vector<std::string>{"SetConnection", "UploadFileToSite", "RemoveFileFromSite"}));
}

TEST_F(VornTest, BuildsTheRequestsWithEncodedValues) {
  VornClient client;
  const std::string file = "/home/zoë/my file & co.txt", guid = "{AB-12}";
  auto up = client.UploadFileToSite(file, guid);
  auto down = client.RemoveFileFromSite(file, guid);
  const std::string answer = data_ + "/Quorvel/download.txt";
  EXPECT_EQ(TheHttp().calls,
            (std::vector<std::string>{
                "PostFile " + file +
                    " /CGI-BIN/QVUpload.asp?CG=%7BAB-12%7D&FILE1=%2Fhome%2Fzo%C3%AB%2Fmy%20file%20%26%20co.txt",
                "GetFile " + answer +
                    " /CGI-BIN/QVRemove.asp?CG=%7BAB-12%7D&file1=%2Fhome%2Fzo%C3%AB%2Fmy%20file%20%26%20co.txt"}));
  EXPECT_EQ(client.service().site_answer_file(), answer);
  struct stat st;
  EXPECT_EQ(stat((data_ + "/Quorvel").c_str(), &st), 0);  // the application folder is made
  for (qv::Object* r : {static_cast<qv::Object*>(up.get()), static_cast<qv::Object*>(down.get())}) {
    EXPECT_EQ(qv::Invoke(*r, "Success", qv::kPropertyGet), qv::Variant(int16_t{1}));
    EXPECT_EQ(qv::Invoke(*r, "ExceptionMessage", qv::kPropertyGet), qv::Variant(""));
    EXPECT_EQ(qv::Invoke(*r, "VornConnectionMade", qv::kPropertyGet), qv::Variant(qv::True));
  }
  EXPECT_EQ(Log(), "");  // nothing went wrong, nothing logged
}

TEST_F(VornTest, AFailedTransferIsReportedNotLogged) {
  TheHttp().post_result = -1;
  TheHttp().get_result = 404;
  VornClient client;
  auto up = client.UploadFileToSite("f", "g");
  EXPECT_EQ(up->get_Success(), -1);
  EXPECT_EQ(up->get_ExceptionMessage(), "UploadFileToSite failed");
  EXPECT_EQ(up->get_VornConnectionMade(), qv::True);
  auto down = client.RemoveFileFromSite("f", "g");
  EXPECT_EQ(down->get_Success(), -1);
  EXPECT_EQ(down->get_ExceptionMessage(), "RemoveFileFromSite failed");
  EXPECT_EQ(Log(), "");
}

TEST_F(VornTest, SetConnectionPassesItsArgumentsAndDeletesTheAnswerFile) {
  VornClient client;
  const std::string answer = client.service().site_answer_file();
  testing_support::WriteFile(answer, "old answer");
  TheHttp().connect_result = -1;  // as when the server cannot be reached
  EXPECT_EQ(client.SetConnection("site.example", 8080, 30, "proxy", 3128, "pu", "pp", qv::True,
                                 qv::False, "user", "pw"),
            -1);
  EXPECT_EQ(TheHttp().calls,
            std::vector<std::string>{"SetConnection site.example 8080 30 proxy 3128 pu pp -1 0 user pw"});
  struct stat st;
  EXPECT_NE(stat(answer.c_str(), &st), 0);
  TheHttp().connect_result = 7;
  EXPECT_EQ(client.SetConnection("h", 80, 5, "", 0, "", "", qv::False, qv::False, "", ""), 7);
}

TEST_F(VornTest, TracesOnlyWhenTheSwitchWasOnAtCreation) {
  SetTrace(true);
  VornClient traced;
  SetTrace(false);  // too late for `traced`, in time for `plain`
  VornClient plain;
  SetTrace(true);
  traced.UploadFileToSite("f", "g");
  plain.UploadFileToSite("f", "g");
  traced.RemoveFileFromSite("f", "g");
  const std::string trace = data_ + "/Quorvel/Trace.log";
  const auto& calls = TheHttp().calls;
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0], "EnableTrace " + trace);
  EXPECT_EQ(calls[1].rfind("PostFile f ", 0), 0u);
  EXPECT_EQ(calls[2], "DisableTrace");
  EXPECT_EQ(calls[3].rfind("PostFile f ", 0), 0u);  // no trace around this one
  EXPECT_EQ(calls[4], "EnableTrace " + trace);
  EXPECT_EQ(calls[5].rfind("GetFile ", 0), 0u);
  EXPECT_EQ(calls[6], "DisableTrace");
}

TEST_F(VornTest, ErrorsInTheTransportAreLoggedOnceAndFail) {
  SetTrace(true);
  VornClient client;
  TheHttp().raise = true;
  auto up = client.UploadFileToSite("f", "g");
  // The transfer raised: a failure (not the success a result of 0 would
  // be), and the steps after it still ran.
  EXPECT_EQ(up->get_Success(), -1);
  EXPECT_EQ(up->get_ExceptionMessage(), "UploadFileToSite failed");
  EXPECT_EQ(up->get_VornConnectionMade(), qv::True);
  EXPECT_EQ(TheHttp().calls.back(), "DisableTrace");
  const std::regex line(
      R"(\d\d-\d\d-\d{4} - \d\d:\d\d:\d\d - Error\.Source: fakesocket\.VornSubscriptionService\.UploadFileToSite; Error\.Number: 70; Error\.Description: Permission denied\r\n)");
  // EnableTrace and PostFile both raised: one line each.
  const std::string log = Log();
  const auto lines = std::distance(std::sregex_iterator(log.begin(), log.end(), line), std::sregex_iterator());
  EXPECT_EQ(lines, 2) << log;

  client.RemoveFileFromSite("f", "g");
  EXPECT_NE(Log().find("Error.Source: fakesocket.VornSubscriptionService.RemoveFileFromSite; "),
            std::string::npos);
}

TEST_F(VornTest, AMissingHttpClientFailsEveryTransfer) {
  qv::RegisterLibrary(FakeSocketLibrary(false));  // qvsocket without qvHTTP
  VornClient client;
  EXPECT_EQ(client.SetConnection("h", 80, 5, "", 0, "", "", qv::False, qv::False, "", ""), 0);
  auto up = client.UploadFileToSite("f", "g");
  EXPECT_EQ(up->get_Success(), -1);
  EXPECT_EQ(up->get_VornConnectionMade(), qv::True);
  EXPECT_NE(Log().find("Error.Source: qvrt.VornSubscriptionService.UploadFileToSite; Error.Number: 91;"),
            std::string::npos)
      << Log();
}

}  // namespace
}  // namespace qvvrnmed
