// qvvrnmed.VornClient and `qv publish` against the fixture hosting site, with
// the real qvhelper and qvsocket of the build tree.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "qv/component.h"
#include "qv/dispatch.h"
#include "qvvrnmed/vorn_client.h"
#include "testing/process.h"
#include "transfer/http_servers.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr const char* kGuid = "{6F1C2B3A-0000-4E5D-9A8B-7C6D5E4F3A2B}";

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class VornSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = testing_support::MakeTempDir("vornsite");
    data_ = base_ + "/data";
    site_ = base_ + "/site";
    std::filesystem::create_directories(site_);
    setenv("QV_REGISTRY_DIR", (base_ + "/registry").c_str(), 1);
    setenv("XDG_DATA_HOME", data_.c_str(), 1);
    server_ = transfer_testing::StartHttpFixture({"--site-dir", site_});
    // A file with a blank and an "&" in its name, and bytes of every value.
    std::string bytes(70000, '\0');
    std::mt19937 random(7);
    for (char& c : bytes) c = static_cast<char>(random());
    file_ = base_ + "/my survey & notes.qvs";
    WriteFile(file_, bytes);
  }

  std::shared_ptr<qvvrnmed::_VornClient> Client(bool connect = true) {
    auto client = qv::CreateObject<qvvrnmed::_VornClient>("qvvrnmed.VornClient");
    if (connect) {
      EXPECT_GT(client->SetConnection("127.0.0.1", static_cast<int16_t>(server_.port()), 10, "", 0,
                                      "", "", qv::False, qv::False, "", ""),
                0);
    }
    return client;
  }

  std::string Stored() const { return site_ + "/" + kGuid + "/my survey & notes.qvs"; }

  std::string base_, data_, site_, file_;
  transfer_testing::HttpFixture server_;
};

TEST_F(VornSiteTest, UploadsAndRemovesAFile) {
  auto client = Client();
  auto up = client->UploadFileToSite(file_, kGuid);
  EXPECT_EQ(up->get_Success(), 1);
  EXPECT_EQ(up->get_ExceptionMessage(), "");
  EXPECT_EQ(up->get_VornConnectionMade(), qv::True);
  ASSERT_TRUE(Exists(Stored())) << server_.server->Log();
  EXPECT_EQ(ReadFile(Stored()), ReadFile(file_));
  // The server read the whole name and GUID from the query, "&" and blanks
  // included.
  const std::string requests = ReadFile(server_.log);
  EXPECT_NE(requests.find("\"file1\": \"" + file_ + "\""), std::string::npos) << requests;
  EXPECT_NE(requests.find(std::string("\"guid\": \"") + kGuid + "\""), std::string::npos);

  auto down = client->RemoveFileFromSite(file_, kGuid);
  EXPECT_EQ(down->get_Success(), 1);
  EXPECT_EQ(down->get_VornConnectionMade(), qv::True);
  EXPECT_FALSE(Exists(Stored()));
  // The site's answer is kept in the site answer file.
  EXPECT_EQ(ReadFile(data_ + "/Quorvel/download.txt"), "removed my survey & notes.qvs\n");

  auto again = client->RemoveFileFromSite(file_, kGuid);  // 404 now
  EXPECT_EQ(again->get_Success(), -1);
  EXPECT_EQ(again->get_ExceptionMessage(), "RemoveFileFromSite failed");
  EXPECT_EQ(again->get_VornConnectionMade(), qv::True);
}

TEST_F(VornSiteTest, UploadBeforeSetConnectionFails) {
  auto client = Client(false);
  auto up = client->UploadFileToSite(file_, kGuid);
  EXPECT_EQ(up->get_Success(), -1);
  EXPECT_EQ(up->get_ExceptionMessage(), "UploadFileToSite failed");
  EXPECT_EQ(up->get_VornConnectionMade(), qv::True);
  EXPECT_FALSE(Exists(Stored()));
}

TEST_F(VornSiteTest, SetConnectionDeletesTheAnswerFileEvenWhenUnreachable) {
  auto client = Client(false);
  const std::string answer = data_ + "/Quorvel/download.txt";
  WriteFile(answer, "an old answer");
  const int closed = testing_support::FreeShortPort();
  EXPECT_LT(client->SetConnection("127.0.0.1", static_cast<int16_t>(closed), 2, "", 0, "", "",
                                  qv::False, qv::False, "", ""),
            1);
  EXPECT_FALSE(Exists(answer));
}

TEST_F(VornSiteTest, TraceLogOnlyWhenTheSwitchWasOnAtCreation) {
  auto prefs = qv::CreateObject("qvhelper.PreferenceLoader");
  const std::string trace = data_ + "/Quorvel/Trace.log";
  auto client = Client();  // the switch is off
  qv::Invoke(*prefs, "SocketTraceEnabled", qv::kPropertyPut, {qv::Variant(qv::True)});
  client->UploadFileToSite(file_, kGuid);
  EXPECT_FALSE(Exists(trace));

  auto traced = Client();  // created with the switch on
  qv::Invoke(*prefs, "SocketTraceEnabled", qv::kPropertyPut, {qv::Variant(qv::False)});
  EXPECT_EQ(traced->UploadFileToSite(file_, kGuid)->get_Success(), 1);
  ASSERT_TRUE(Exists(trace));
  const std::string text = ReadFile(trace);
  EXPECT_NE(text.find("POST /CGI-BIN/QVUpload.asp?CG="), std::string::npos) << text;
  // Only around its own requests: the untraced client adds nothing.
  client->UploadFileToSite(file_, kGuid);
  EXPECT_EQ(ReadFile(trace), text);
}

TEST_F(VornSiteTest, QvPublishAndUnpublish) {
  const std::string port = std::to_string(server_.port());
  auto qv = [&](const char* verb, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{QV_EXE, verb, file_, "--guid", kGuid, "--server", "127.0.0.1",
                                  "--port", port, "--timeout", "10"};
    args.insert(args.end(), extra.begin(), extra.end());
    return testing_support::RunProcess(args);
  };
  auto published = qv("publish");
  EXPECT_EQ(published.exit_code, 0) << published.err;
  EXPECT_NE(published.out.find("Success: 1\nVornConnectionMade: True\nExceptionMessage: \n"),
            std::string::npos)
      << published.out;
  EXPECT_EQ(ReadFile(Stored()), ReadFile(file_));

  auto removed = qv("unpublish");
  EXPECT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_FALSE(Exists(Stored()));
  auto again = qv("unpublish");
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_NE(again.out.find("Success: -1\n"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("ExceptionMessage: RemoveFileFromSite failed"), std::string::npos);

  // A password comes from the environment when there is no terminal.
  auto with_user = testing_support::RunProcess(
      {QV_EXE, "publish", file_, "--guid", kGuid, "--server", "127.0.0.1", "--port", port,
       "--user", "someone"},
      {{"QV_PASSWORD", "secret"}});
  EXPECT_EQ(with_user.exit_code, 0) << with_user.err;

  EXPECT_EQ(testing_support::RunProcess({QV_EXE, "publish", file_, "--server", "h"}).exit_code, 2);
  EXPECT_EQ(testing_support::RunProcess({QV_EXE, "publish", file_, "--guid", "g", "--server", "h",
                                         "--port", "70000"})
                .exit_code,
            2);
}

}  // namespace
