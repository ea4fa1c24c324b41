// qvsocket.qvFTP against real FTP servers on loopback: pyftpdlib (MLSD) and
// vsftpd (LIST only).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <filesystem>
#include <set>

#include "transfer/ftp_servers.h"
#include "qv/component.h"
#include "qvsocket/qvftp.h"
#include "testing/process.h"

namespace {

using qvsocket::_qvFTP;
using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;
using namespace transfer_testing;
namespace fs = std::filesystem;

std::shared_ptr<_qvFTP> NewFtp() { return qv::CreateObject<_qvFTP>("qvsocket.qvFTP"); }

int32_t Connect(_qvFTP& ftp, const FtpFixture& f, bool passive = true) {
  return ftp.Connect("127.0.0.1", f.port(), 10, f.user, f.password, "",
                     passive ? qv::True : qv::False);
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
  return names;
}

// The listing case: three of these five entries are .WSR files.
void MakeListingCase(const std::string& dir) {
  fs::create_directories(dir + "/d.wsr");
  WriteFile(dir + "/a.wsr", "response a\n");
  WriteFile(dir + "/B.WSR", "response B\n");
  WriteFile(dir + "/c.txt", "not a response\n");
  WriteFile(dir + "/.wsr", "response dot\n");
}

// Lists `dir` and fetches every listed file with GetWSRFile into `out`.
void CollectAll(_qvFTP& ftp, const std::string& dir, const std::string& out) {
  const int32_t count = ftp.GetFiles(dir);
  ASSERT_EQ(count, 3);
  for (int32_t i = 1; i <= count; ++i) EXPECT_EQ(ftp.GetWSRFile(out, i), 0) << i;
}

TEST(QvFtpServerTest, CollectsTheListedResponsesUnderUpperCaseNames) {
  for (bool passive : {true, false}) {
    FtpFixture f = StartPyFtp();
    MakeListingCase(f.root + "/in");
    const std::string out = MakeTempDir("ftp-out");
    const std::string trace = out + "/../trace-" + std::to_string(passive) + ".log";
    auto ftp = NewFtp();
    ftp->EnableTrace(qv::Variant(trace));
    ASSERT_GE(Connect(*ftp, f, passive), 1);
    CollectAll(*ftp, "  in  ", out);
    ftp->DisableTrace();
    EXPECT_EQ(Entries(out), (std::set<std::string>{"A.WSR", "B.WSR", ".WSR"}));
    EXPECT_EQ(ReadFile(out + "/A.WSR"), "response a\n");
    EXPECT_EQ(ReadFile(out + "/.WSR"), "response dot\n");
    // Fetched files are gone from the server; the rest stays.
    EXPECT_EQ(Entries(f.root + "/in"), (std::set<std::string>{"c.txt", "d.wsr"}));
    // The server was asked for the names as it listed them.
    const std::string text = ReadFile(trace);
    for (const char* line : {"> RETR a.wsr\n", "> DELE a.wsr\n", "> RETR .wsr\n", "> MLSD\n",
                             "> PASS ********\n"})
      EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_NE(text.find(passive ? "> EPSV" : "> EPRT"), std::string::npos) << text;
    EXPECT_EQ(text.find(passive ? "> EPRT" : "> EPSV"), std::string::npos) << text;
  }
}

TEST(QvFtpServerTest, ParsesListOutputOfAServerWithoutMlsd) {
  FtpFixture f = StartVsftpd();
  MakeListingCase(f.root + "/in");
  const std::string out = MakeTempDir("ftp-out");
  auto ftp = NewFtp();
  ASSERT_GE(Connect(*ftp, f), 1);
  CollectAll(*ftp, "in", out);
  EXPECT_EQ(Entries(out), (std::set<std::string>{"A.WSR", "B.WSR", ".WSR"}));
  EXPECT_EQ(ReadFile(out + "/B.WSR"), "response B\n");
  EXPECT_EQ(Entries(f.root + "/in"), (std::set<std::string>{"c.txt", "d.wsr"}));
  // Active mode works against this server too.
  WriteFile(f.root + "/in/z.wsr", "z");
  auto active = NewFtp();
  ASSERT_GE(Connect(*active, f, false), 1);
  ASSERT_EQ(active->GetFiles("in"), 1);
  EXPECT_EQ(active->GetFile(out, 1), out + "/Z.WSR");
}

TEST(QvFtpServerTest, GetFileKeepsTheRemoteFileAndFailuresKeepEverything) {
  FtpFixture f = StartPyFtp();
  MakeListingCase(f.root);
  const std::string out = MakeTempDir("ftp-out");
  auto ftp = NewFtp();
  ASSERT_GE(Connect(*ftp, f), 1);
  ASSERT_EQ(ftp->GetFiles(""), 3);  // blank: the current (login) directory
  std::vector<std::string> paths;
  for (int32_t i = 1; i <= 3; ++i) paths.push_back(ftp->GetFile(out + "/", i));
  std::sort(paths.begin(), paths.end());
  // A folder given with a trailing "/" gives a doubled one, as documented.
  EXPECT_EQ(paths, (std::vector<std::string>{out + "//.WSR", out + "//A.WSR", out + "//B.WSR"}));
  EXPECT_TRUE(Exists(f.root + "/a.wsr"));

  // A local folder that does not exist: nothing fetched, nothing deleted.
  EXPECT_LT(ftp->GetWSRFile(out + "/missing", 1), 0);
  EXPECT_EQ(ftp->GetFile(out + "/missing", 1), "");
  // The file went away on the server behind the list's back.
  fs::remove(f.root + "/B.WSR");
  fs::remove(f.root + "/a.wsr");
  fs::remove(f.root + "/.wsr");
  const std::string fresh = MakeTempDir("ftp-out");
  for (int32_t i = 1; i <= 3; ++i) EXPECT_LT(ftp->GetWSRFile(fresh, i), 0);
  EXPECT_TRUE(Entries(fresh).empty());  // no partial or temporary file
  EXPECT_EQ(Entries(f.root), (std::set<std::string>{"c.txt", "d.wsr"}));
  // Outside the list: subscript out of range.
  try {
    ftp->GetWSRFile(out, 4);
    ADD_FAILURE() << "no error";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.number(), 9);
  }
}

TEST(QvFtpServerTest, NeverOverwritesAnotherResponse) {
  // A case-sensitive server can list a.wsr and A.WSR side by side.
  FtpFixture f = StartPyFtp();
  WriteFile(f.root + "/a.wsr", "lower");
  WriteFile(f.root + "/A.WSR", "upper");
  const std::string out = MakeTempDir("ftp-out");
  WriteFile(out + "/A.WSR", "collected yesterday");
  auto ftp = NewFtp();
  ASSERT_GE(Connect(*ftp, f), 1);
  ASSERT_EQ(ftp->GetFiles(""), 2);
  EXPECT_EQ(ftp->GetWSRFile(out, 1), 0);
  EXPECT_EQ(ftp->GetWSRFile(out, 2), 0);
  EXPECT_EQ(Entries(out), (std::set<std::string>{"A.WSR", "A~2.WSR", "A~3.WSR"}));
  EXPECT_EQ(ReadFile(out + "/A.WSR"), "collected yesterday");
  std::set<std::string> contents{ReadFile(out + "/A~2.WSR"), ReadFile(out + "/A~3.WSR")};
  EXPECT_EQ(contents, (std::set<std::string>{"lower", "upper"}));
  EXPECT_TRUE(Entries(f.root).empty());
  // A response fetched again (its deletion had failed) is not stored twice.
  WriteFile(f.root + "/A.WSR", "upper");
  WriteFile(f.root + "/a.wsr", "lower");
  ASSERT_EQ(ftp->GetFiles(""), 2);
  EXPECT_EQ(ftp->GetWSRFile(out, 1), 0);
  EXPECT_EQ(ftp->GetWSRFile(out, 2), 0);
  EXPECT_EQ(Entries(out).size(), 3u);
}

// Objects fetching into one folder at the same moment (threads here; other
// collectors alike): two responses under one local name both land, and one
// response fetched twice is stored once.
TEST(QvFtpServerTest, ConcurrentFetchesNeverOverwriteOrDoubleAResponse) {
  FtpFixture f = StartPyFtp();
  auto a = NewFtp(), b = NewFtp();
  ASSERT_GE(Connect(*a, f), 1);
  ASSERT_GE(Connect(*b, f), 1);
  auto race = [](const std::function<int32_t()>& fa, const std::function<int32_t()>& fb) {
    std::atomic<int> ready{0};
    int32_t ra = 0, rb = 0;
    std::thread ta([&] { ++ready; while (ready < 2) {} ra = fa(); });
    std::thread tb([&] { ++ready; while (ready < 2) {} rb = fb(); });
    ta.join();
    tb.join();
    return std::pair{ra, rb};
  };
  for (int round = 0; round < 15; ++round) {
    const std::string r = std::to_string(round);
    // A case-sensitive server: a.wsr and A.WSR are two responses.
    fs::create_directories(f.root + "/x" + r);
    fs::create_directories(f.root + "/y" + r);
    WriteFile(f.root + "/x" + r + "/a.wsr", "lower " + r);
    WriteFile(f.root + "/y" + r + "/A.WSR", "upper " + r);
    ASSERT_EQ(a->GetFiles("/x" + r), 1);
    ASSERT_EQ(b->GetFiles("/y" + r), 1);
    const std::string out = MakeTempDir("ftp-race");
    auto [ra, rb] = race([&] { return a->GetWSRFile(out, 1); }, [&] { return b->GetWSRFile(out, 1); });
    EXPECT_EQ(ra, 0);
    EXPECT_EQ(rb, 0);
    ASSERT_EQ(Entries(out), (std::set<std::string>{"A.WSR", "A~2.WSR"}));
    EXPECT_EQ((std::set<std::string>{ReadFile(out + "/A.WSR"), ReadFile(out + "/A~2.WSR")}),
              (std::set<std::string>{"lower " + r, "upper " + r}));

    // One response, fetched by both at once.
    WriteFile(f.root + "/x" + r + "/same.wsr", "same " + r);
    ASSERT_EQ(a->GetFiles("/x" + r), 1);
    ASSERT_EQ(b->GetFiles("/x" + r), 1);
    auto [sa, sb] = race([&] { return a->GetWSRFile(out, 1); }, [&] { return b->GetWSRFile(out, 1); });
    EXPECT_TRUE(sa == 0 || sb == 0) << sa << " " << sb;  // the other finds it gone
    EXPECT_EQ(Entries(out), (std::set<std::string>{"A.WSR", "A~2.WSR", "SAME.WSR"}));
    EXPECT_EQ(ReadFile(out + "/SAME.WSR"), "same " + r);
    EXPECT_TRUE(Entries(f.root + "/x" + r).empty());
  }
}

TEST(QvFtpServerTest, RefusesListedNamesThatLeaveTheFolder) {
  FtpFixture f = StartPyFtp({"--hostile"});
  fs::create_directories(f.root + "/in");
  WriteFile(f.root + "/x.WSR", "outside");
  WriteFile(f.root + "/in/good.wsr", "inside");
  const std::string out = MakeTempDir("ftp-out") + "/in";
  fs::create_directories(out);
  auto ftp = NewFtp();
  ASSERT_GE(Connect(*ftp, f), 1);
  ASSERT_EQ(ftp->GetFiles("in"), 2);
  int good = 0;
  for (int32_t i = 1; i <= 2; ++i) {
    const std::string path = ftp->GetFile(out, i);
    if (!path.empty()) {
      EXPECT_EQ(path, out + "/GOOD.WSR");
      ++good;
    } else {
      EXPECT_LT(ftp->GetWSRFile(out, i), 0);
    }
  }
  EXPECT_EQ(good, 1);
  EXPECT_EQ(Entries(out), (std::set<std::string>{"GOOD.WSR"}));
  EXPECT_FALSE(Exists(out + "/../X.WSR"));
  EXPECT_TRUE(Exists(f.root + "/x.WSR"));  // never deleted
}

TEST(QvFtpServerTest, FailuresBeforeAndDuringConnect) {
  FtpFixture f = StartPyFtp();
  WriteFile(f.root + "/a.wsr", "a");
  auto ftp = NewFtp();
  EXPECT_EQ(ftp->GetFiles(""), -1);  // no connection yet
  EXPECT_EQ(ftp->Connect("127.0.0.1", f.port(), 5, f.user, "wrong", "", qv::True), -1);
  EXPECT_EQ(ftp->GetFiles(""), -1);  // the half-open connection was closed
  EXPECT_EQ(ftp->Connect("127.0.0.1", testing_support::FreePort(), 2, f.user, f.password, "",
                         qv::True),
            -1);
  EXPECT_EQ(ftp->Connect("bad host/", f.port(), 2, f.user, f.password, "", qv::True), -1);
  ASSERT_GE(Connect(*ftp, f), 1);
  EXPECT_EQ(ftp->GetFiles("no-such-dir"), -1);
  EXPECT_EQ(ftp->GetFiles(""), 1);
}

TEST(QvFtpServerTest, PutFileAndDisconnectUseTheHandleGiven) {
  FtpFixture f = StartPyFtp();
  const std::string dir = MakeTempDir("ftp-up");
  WriteFile(dir + "/report.txt", "uploaded");
  auto a = NewFtp(), b = NewFtp();
  const int32_t ha = Connect(*a, f), hb = Connect(*b, f);
  ASSERT_GE(ha, 1);
  ASSERT_GE(hb, 1);
  EXPECT_NE(ha, hb);
  EXPECT_EQ(a->PutFile(dir + "/report.txt", "up.txt", hb), 0);
  EXPECT_EQ(ReadFile(f.root + "/up.txt"), "uploaded");
  EXPECT_EQ(a->PutFile(dir + "/missing.txt", "x.txt", ha), -1);
  a->Disconnect(hb);  // b's connection, through a
  EXPECT_EQ(b->GetFiles(""), -1);
  EXPECT_EQ(a->GetFiles(""), 0);
  EXPECT_EQ(a->PutFile(dir + "/report.txt", "again.txt", hb), -1);
}

}  // namespace
