// qv collect when things go wrong, with real processes and signals: killed
// at random moments, a full disk, two collectors at once, a server that
// misbehaves. Whatever happens, a later plain run ends with every response
// in the folder exactly once and none left on the server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <thread>

#include "host/responses.h"
#include "testing/process.h"
#include "transfer/ftp_servers.h"

namespace {

using collect_testing::Contents;
using collect_testing::ExpectEachResponseOnce;
using collect_testing::FillResponses;
using testing_support::BackgroundProcess;
using testing_support::MakeTempDir;
using testing_support::ProcessResult;
using testing_support::ReadFile;
using testing_support::RunProcess;
using testing_support::WriteFile;
using transfer_testing::FtpFixture;
using transfer_testing::StartPyFtp;
namespace fs = std::filesystem;

class CollectDurabilityTest : public ::testing::Test {
 protected:
  // The command line of a plain collection from the fixture's "in".
  std::vector<std::string> Command(const FtpFixture& f, const std::string& folder,
                                   std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {QV_EXE,   "collect",   "--protocol", "FTP",    "--server",
                                     "127.0.0.1", "--port", std::to_string(f.port()), "--user",
                                     f.user,   "--directory", "in",       "--passive", "--folder",
                                     folder};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  std::map<std::string, std::string> Env(const FtpFixture& f) {
    return {{"QV_REGISTRY_DIR", registry_}, {"QV_PASSWORD", f.password}};
  }
  ProcessResult Collect(const FtpFixture& f, const std::string& folder,
                        std::vector<std::string> extra = {}) {
    return RunProcess(Command(f, folder, std::move(extra)), Env(f));
  }

  std::string registry_ = MakeTempDir("collect-registry");
};

int CollectedCount(const std::string& summary) {
  std::smatch m;
  return std::regex_search(summary, m, std::regex("collected (\\d+) of")) ? std::stoi(m[1]) : -1;
}

TEST_F(CollectDurabilityTest, DryRunListsWhatWouldBeFetchedAndTouchesNothing) {
  FtpFixture f = StartPyFtp();
  fs::create_directories(f.root + "/in/sub.wsr");
  WriteFile(f.root + "/in/a.wsr", "12345");
  WriteFile(f.root + "/in/notes.txt", "not a response");
  const std::string folder = MakeTempDir("collect-dry") + "/new";
  const ProcessResult r = Collect(f, folder, {"--dry-run"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "would fetch a.wsr (5 bytes) as A.WSR\n"
            "would collect 1 response file (5 bytes) from 'in' on 127.0.0.1 into " + folder + "\n");
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::exists(f.root + "/in/a.wsr"));
}

TEST_F(CollectDurabilityTest, AMisbehavingServerIsReportedFileByFileAndLosesNothing) {
  FtpFixture f = StartPyFtp({"--misbehave"});
  auto responses = FillResponses(f.root + "/in", 20);
  for (const char* name : {"dropped.wsr", "vanished.wsr", "deleerr.wsr"}) {
    const std::string body = std::string(name) + std::string(30000, 'x');
    WriteFile(f.root + "/in/" + name, body);
    responses[name] = body;
  }
  const std::string folder = MakeTempDir("collect-hostile");
  const ProcessResult first = Collect(f, folder);
  EXPECT_EQ(first.exit_code, 1);
  EXPECT_NE(first.out.find("collected 20 of 23 response files"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("; 3 failures"), std::string::npos) << first.out;
  for (const char* line : {"dropped.wsr: not fetched\n", "vanished.wsr: not fetched\n",
                           "deleerr.wsr: fetched, but the server did not delete it\n"})
    EXPECT_NE(first.err.find(line), std::string::npos) << line << first.err;
  // The response cut off mid-transfer left nothing under its name; the one
  // the server would not delete is complete, and still on the server.
  EXPECT_FALSE(fs::exists(folder + "/DROPPED.WSR"));
  EXPECT_EQ(ReadFile(folder + "/DELEERR.WSR"), responses["deleerr.wsr"]);
  EXPECT_TRUE(fs::exists(f.root + "/in/dropped.wsr"));
  EXPECT_TRUE(fs::exists(f.root + "/in/deleerr.wsr"));

  const ProcessResult second = Collect(f, folder);
  EXPECT_EQ(second.exit_code, 0) << second.err;
  EXPECT_NE(second.out.find("collected 2 of 2 response files"), std::string::npos) << second.out;
  responses.erase("vanished.wsr");  // the server lost it, not us
  ExpectEachResponseOnce(folder, responses);
  EXPECT_TRUE(fs::is_empty(f.root + "/in"));
}

TEST_F(CollectDurabilityTest, TwoCollectorsAtOnceStoreEachResponseOnce) {
  FtpFixture f = StartPyFtp();
  const auto responses = FillResponses(f.root + "/in", 300);
  const std::string folder = MakeTempDir("collect-two");
  BackgroundProcess a(Command(f, folder), Env(f)), b(Command(f, folder), Env(f));
  const ProcessResult ra = a.Wait(), rb = b.Wait();
  // One of them may find files gone that the other took: those are
  // reported, and never stored twice.
  for (const ProcessResult* r : {&ra, &rb}) {
    EXPECT_TRUE(r->exit_code == 0 || r->exit_code == 1) << r->err;
    EXPECT_EQ(r->err.find("cannot take more files"), std::string::npos) << r->err;
  }
  ExpectEachResponseOnce(folder, responses);
  EXPECT_TRUE(fs::is_empty(f.root + "/in"));
  // Each response was collected (fetched and deleted) by exactly one.
  EXPECT_EQ(CollectedCount(ra.out) + CollectedCount(rb.out), 300) << ra.out << ra.err << rb.out << rb.err;
}

// The folder on a small file system of its own (tmpfs). Without the right
// to mount one, a file size limit (RLIMIT_FSIZE, 256 KB: above what the
// settings store writes) stands in for the full disk: writes past it fail
// the same way, with EFBIG.
class SmallFolder {
 public:
  explicit SmallFolder(const std::string& dir) : dir_(dir) {
    mounted_ = mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k,mode=0755") == 0;
  }
  ~SmallFolder() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  void Grow() {
    if (mounted_) mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT, "size=16m,mode=0755");
  }
  // Runs `command` under the limit when there is no file system of its own.
  std::vector<std::string> Limited(std::vector<std::string> command) const {
    if (mounted_) return command;
    command.insert(command.begin(),
                   {"bash", "-c", "trap '' XFSZ; ulimit -f 256; exec \"$@\"", "bash"});
    return command;
  }

 private:
  std::string dir_;
  bool mounted_ = false;
};

TEST_F(CollectDurabilityTest, AFullDiskStopsTheRunNamingTheFolderAndLosesNothing) {
  FtpFixture f = StartPyFtp();
  auto responses = FillResponses(f.root + "/in", 60);  // about 650 KB
  for (int i = 0; i < 4; ++i) {
    const std::string name = "big" + std::to_string(i) + ".wsr";
    responses[name] = std::string(300000, static_cast<char>('0' + i));
    WriteFile(f.root + "/in/" + name, responses[name]);
  }
  const std::string folder = MakeTempDir("collect-full");
  SmallFolder small(folder);
  if (!small.mounted()) std::printf("no tmpfs (cannot mount here): a 256 KB file size limit stands in\n");
  const ProcessResult first = RunProcess(small.Limited(Command(f, folder)), Env(f));
  EXPECT_EQ(first.exit_code, 1);
  const std::string reason = small.mounted() ? "No space left on device" : "File too large";
  EXPECT_NE(first.err.find("qv collect: the download folder " + folder +
                           " cannot take more files: " + reason +
                           "; stopped, the responses not yet collected stay on the server"),
            std::string::npos)
      << first.err;
  // What is in the folder is whole, and gone from the server; the rest,
  // including the response that did not fit, is still on the server.
  const auto files = Contents(folder);
  size_t on_server = 0;
  for (const auto& e : fs::directory_iterator(f.root + "/in")) on_server += e.is_regular_file();
  EXPECT_EQ(files.size() + on_server, responses.size());
  EXPECT_GT(on_server, 0u);
  std::map<std::string, std::string> server_name;  // local name -> listed name
  for (const auto& [name, body] : responses) server_name[collect_testing::Upper(name)] = name;
  for (const auto& [name, body] : files) {
    ASSERT_TRUE(server_name.count(name)) << "not a response's name: " << name;
    EXPECT_EQ(body, responses.at(server_name[name])) << name;
    EXPECT_FALSE(fs::exists(f.root + "/in/" + server_name[name])) << name;
  }

  small.Grow();
  const ProcessResult second = Collect(f, folder);
  EXPECT_EQ(second.exit_code, 0) << second.err;
  ExpectEachResponseOnce(folder, responses);
  EXPECT_TRUE(fs::is_empty(f.root + "/in"));
}

// Killed with SIGKILL at a random moment, then run again plainly: every
// response ends up in the folder once. QV_COLLECT_KILL_TRIALS sets the
// number of trials (100 for the full run; fewer by default, for CI time).
TEST_F(CollectDurabilityTest, SurvivesKillNineAtRandomMoments) {
  const char* env_trials = std::getenv("QV_COLLECT_KILL_TRIALS");
  const int trials = env_trials ? std::atoi(env_trials) : 20;
  constexpr int kResponses = 200;
  FtpFixture f = StartPyFtp();
  std::mt19937 random(std::random_device{}());

  // How long a whole run takes here, to spread the kills over it.
  auto fill = [&](int trial) {
    auto r = FillResponses(f.root + "/in", kResponses - 2, "trial " + std::to_string(trial));
    // A pair that shares one local name, to kill in the middle of "~N" too.
    WriteFile(f.root + "/in/pair.wsr", "pair lower " + std::to_string(trial));
    WriteFile(f.root + "/in/PAIR.WSR", "pair upper " + std::to_string(trial));
    r["pair.wsr"] = "pair lower " + std::to_string(trial);
    r["PAIR.WSR"] = "pair upper " + std::to_string(trial);
    return r;
  };
  fill(-1);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Collect(f, MakeTempDir("collect-kill")).exit_code, 0);
  const auto whole = std::chrono::steady_clock::now() - start;
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 6 / 5);

  int before_any = 0, midway = 0, after_all = 0;
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const auto responses = fill(trial);
    const std::string folder = MakeTempDir("collect-kill");
    {
      BackgroundProcess victim(Command(f, folder, {"--connections", std::to_string(1 + trial % 8)}), Env(f));
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
      victim.Signal(SIGKILL);
      victim.Wait();
    }
    size_t landed = 0;
    for (const auto& e : fs::directory_iterator(folder)) landed += e.path().filename().string()[0] != '.';
    (landed == 0 ? before_any : landed >= responses.size() ? after_all : midway)++;
    const ProcessResult again = Collect(f, folder);
    ASSERT_EQ(again.exit_code, 0) << again.err;
    ExpectEachResponseOnce(folder, responses);
    ASSERT_TRUE(fs::is_empty(f.root + "/in"));
    if (HasFailure()) break;
  }
  std::printf("%d kill trials of %d responses each: killed before the first response landed %d, "
              "midway %d, after the last %d; every response once after the second run\n",
              trials, kResponses, before_any, midway, after_all);
}

}  // namespace
