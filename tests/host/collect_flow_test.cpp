// qv collect's FTP flow called directly, against the fixture FTP server:
// the same results over one connection and over many, the fallback when
// listings keep changing, and how a run is shown.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "collect.h"
#include "collect_progress.h"
#include "host/responses.h"
#include "testing/process.h"
#include "transfer/ftp_servers.h"

namespace qvhost {
namespace {

using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;
using transfer_testing::FtpFixture;
using transfer_testing::StartPyFtp;
using collect_testing::Contents;
using collect_testing::FillResponses;
using collect_testing::Upper;
namespace fs = std::filesystem;

// Records what a run reports.
struct Recorder : CollectObserver {
  void Listed(int files, int64_t bytes) override {
    listed_files = files;
    listed_bytes = bytes;
  }
  void Fetched(const ResponseFile& file) override { fetched.insert(file.name); }
  void Failed(const ResponseFile& file, const std::string& why) override { failed[file.name] = why; }
  void Note(const std::string& text) override { notes.push_back(text); }

  int listed_files = -1;
  int64_t listed_bytes = -1;
  std::set<std::string> fetched;
  std::map<std::string, std::string> failed;
  std::vector<std::string> notes;
};

FtpCollection Job(const FtpFixture& f, const std::string& folder, int connections) {
  FtpCollection job;
  job.server = "127.0.0.1";
  job.port = f.port();
  job.timeout = 10;
  job.user = f.user;
  job.password = f.password;
  job.directory = "in";
  job.folder = folder;
  job.connections = connections;
  return job;
}

TEST(CollectFlowTest, ManyConnectionsGiveTheResultsOfOne) {
  std::map<std::string, std::string> first_folder;
  CollectResult first;
  for (int connections : {1, 4, 16}) {
    SCOPED_TRACE(connections);
    FtpFixture f = StartPyFtp();
    const auto responses = FillResponses(f.root + "/in", 60);
    // A case-sensitive server lists two responses under one local name.
    WriteFile(f.root + "/in/case.wsr", "lower case");
    WriteFile(f.root + "/in/CASE.WSR", "upper case");
    const std::string out = MakeTempDir("collect-flow");
    // Collected before (its deletion had failed), and another response
    // under a name the server uses again.
    WriteFile(out + "/R1.WSR", responses.at("r1.wsr"));
    WriteFile(out + "/R2.WSR", "an older response");

    Recorder seen;
    const CollectResult r = CollectFtp(Job(f, out, connections), seen);
    EXPECT_TRUE(r.ok()) << r.stopped;
    EXPECT_EQ(r.listed, 62);
    EXPECT_EQ(r.collected, 62);
    EXPECT_EQ(seen.listed_files, 62);
    EXPECT_EQ(seen.fetched.size(), 62u);
    EXPECT_TRUE(seen.fetched.count("CASE.WSR") && seen.fetched.count("r59.wsr"));
    EXPECT_TRUE(seen.notes.empty()) << seen.notes[0];
    int64_t bytes = 20;
    for (const auto& [name, body] : responses) bytes += static_cast<int64_t>(body.size());
    EXPECT_EQ(r.bytes, bytes);
    EXPECT_EQ(seen.listed_bytes, bytes);
    EXPECT_TRUE(fs::is_empty(f.root + "/in"));

    const auto folder = Contents(out);
    EXPECT_EQ(folder.size(), 63u);  // R1.WSR stored once, R2.WSR kept beside R2~2.WSR
    EXPECT_EQ(folder.at("R2.WSR"), "an older response");
    EXPECT_EQ(folder.at("R2~2.WSR"), responses.at("r2.wsr"));
    EXPECT_FALSE(folder.count("R1~2.WSR"));
    EXPECT_EQ((std::set<std::string>{folder.at("CASE.WSR"), folder.at("CASE~2.WSR")}),
              (std::set<std::string>{"lower case", "upper case"}));
    for (const auto& [name, body] : responses) {
      if (name == "r2.wsr") continue;
      EXPECT_EQ(folder.at(Upper(name)), body) << name;
    }
    if (connections == 1) {
      first = r;
      first_folder = folder;
    } else {
      EXPECT_EQ(r.failed, first.failed);
      EXPECT_EQ(r.bytes, first.bytes);
      // The pair may land either way round; everything else is the same.
      auto a = folder, b = first_folder;
      for (auto* m : {&a, &b}) {
        m->erase("CASE.WSR");
        m->erase("CASE~2.WSR");
      }
      EXPECT_EQ(a, b);
    }
  }
}

TEST(CollectFlowTest, ListingsThatNeverAgreeFallBackToOneConnection) {
  // Every listing sees a new response: the objects' lists never match.
  FtpFixture f = StartPyFtp({"--arrivals"});
  FillResponses(f.root + "/in", 20);
  const std::string out = MakeTempDir("collect-arrivals");
  Recorder seen;
  const CollectResult r = CollectFtp(Job(f, out, 4), seen);
  EXPECT_TRUE(r.ok()) << r.stopped;
  EXPECT_GE(r.listed, 21);
  EXPECT_EQ(r.collected, r.listed);
  ASSERT_EQ(seen.notes.size(), 1u);
  EXPECT_EQ(seen.notes[0], "using 1 of 4 connections (the listings differed)");
  // Known by number only: the names the host saw may not be that list's.
  EXPECT_TRUE(seen.fetched.count("response 1"));
  EXPECT_EQ(static_cast<int>(Contents(out).size()), r.collected);
  // What arrived after that one listing waits for the next run.
  EXPECT_FALSE(fs::is_empty(f.root + "/in"));
}

TEST(CollectFlowTest, ServerThatCannotBeReachedOrListed) {
  FtpFixture f = StartPyFtp();
  const std::string out = MakeTempDir("collect-unreachable");
  Recorder seen;
  FtpCollection job = Job(f, out, 3);
  job.directory = "no-such-dir";
  CollectResult r = CollectFtp(job, seen);
  EXPECT_EQ(r.stopped, "cannot list the response directory 'no-such-dir' on 127.0.0.1");
  std::string error;
  EXPECT_FALSE(ListFtp(job, &error));
  EXPECT_EQ(error, r.stopped);
  job.password = "wrong";
  r = CollectFtp(job, seen);
  EXPECT_EQ(r.stopped, "cannot connect to FTP server 127.0.0.1 port " + std::to_string(f.port()) +
                           " or log in as collector");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(seen.listed_files, -1);
}

// Files a killed run left behind are removed by the next run, unless
// another collector holds the folder (they may be its downloads).
TEST(CollectFlowTest, LeftoversOfKilledRunsGoWhenNoOtherCollectorIsAtWork) {
  FtpFixture f = StartPyFtp();
  fs::create_directories(f.root + "/in");
  const std::string out = MakeTempDir("collect-leftovers");
  const std::vector<std::string> leftovers = {
      ".A.WSR.4242-7.incoming", "..A.WSR.4242-7.incoming.0123456789abcdef.tmp",
      ".B.wsr.0123456789abcdef.tmp", "..qv-collect-space-check.0123456789abcdef.tmp"};
  const std::vector<std::string> kept = {".keep", ".hidden.wsr", "notes.tmp", "C.WSR"};
  for (const auto& name : leftovers) WriteFile(out + "/" + name, "x");
  for (const auto& name : kept) WriteFile(out + "/" + name, "x");
  Recorder seen;
  {
    // Another collector at work: nothing is touched.
    const int other = open(out.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(other, LOCK_SH), 0);
    EXPECT_TRUE(CollectFtp(Job(f, out, 2), seen).ok());
    close(other);
    EXPECT_EQ(Contents(out).size(), leftovers.size() + kept.size());
  }
  EXPECT_TRUE(CollectFtp(Job(f, out, 2), seen).ok());
  std::set<std::string> names;
  for (const auto& [name, body] : Contents(out)) names.insert(name);
  EXPECT_EQ(names, std::set<std::string>(kept.begin(), kept.end()));
}

// What each display mode writes for the same run.
TEST(CollectFlowTest, ProgressShowsABarOnATerminalAndLinesOtherwise) {
  struct Case {
    ProgressDisplay::Mode mode;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {ProgressDisplay::Mode::kLines,
       {"3 response files (12 KB) to collect\n", "fetched 1/3 a.wsr (2000 bytes)\n",
        "FAILED  2/3 b?[31m.wsr: not fetched\n", "qv collect: using 2 of 4 connections\n",
        "fetched 3/3 c.wsr (10000 bytes)\n"},
       {"\r", "\033[31m"}},
      {ProgressDisplay::Mode::kBar,
       {"\r[", "0/3 files", "3/3 files (1 failed)  12 KB of 12 KB", "] ",
        "\r\033[Kqv collect: b?[31m.wsr: not fetched\n"},
       {"fetched 1/3", "\033[31m"}},
      {ProgressDisplay::Mode::kQuiet,
       {"qv collect: b?[31m.wsr: not fetched\n"},
       {"fetched 1/3", "using 2", "files", "to collect"}},
  };
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    {
      ProgressDisplay display(c.mode, out);
      display.Listed(3, 12000);
      display.Fetched({"a.wsr", 2000});
      display.Failed({"b\033[31m.wsr", 0}, "not fetched");  // escapes shown as '?'
      display.Note("using 2 of 4 connections");
      display.Fetched({"c.wsr", 10000});
      display.Finish();
    }
    std::rewind(out);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    std::fclose(out);
    for (const std::string& s : c.present) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    for (const std::string& s : c.absent) EXPECT_EQ(text.find(s), std::string::npos) << s << "\n" << text;
  }
  EXPECT_EQ(HumanBytes(999), "999 B");
  EXPECT_EQ(HumanBytes(12345), "12 KB");
  EXPECT_EQ(HumanBytes(4500000), "4.5 MB");
}

}  // namespace
}  // namespace qvhost
