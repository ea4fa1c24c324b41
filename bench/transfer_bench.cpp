// qvsocket and `qv collect` against the command-line tools a user would use
// instead, in one run, against the same local servers:
//   http     GetFile / PostFile of a large file       vs  curl -o / curl -F
//   bigftp   GetFile of one large file over FTP       vs  lftp get (and curl),
//            with and without the flush to disk
//   collect  qv collect --connections N of 2,000 responses of 2-20 KB
//            (fetch, flush, delete each)               vs  lftp mirror
//            --Remove-source-files --parallel=N, on loopback; also with the
//            folder syncs and with every flush skipped, to show their cost
//   delayed  the same through a proxy that delays everything by 25 ms each
//            way (a far server), against --connections 1 as well
//   listing  qv collect --dry-run of a directory of 100,000 names   vs
//            lftp cls; and the peak memory of runs of 2,000 and 8,000 files
// Prints rates, the ratios (ours / theirs; above 1 is faster) and peak
// memory. Cases run interleaved, round by round; the median counts.
//
// Usage: transfer_bench [--only SECTION[,SECTION...]] [--runs N] [--mb MB]
//                       [--delayed-files N]
// (an old-style single number is taken as --mb). The servers keep their
// files on /dev/shm when it exists, so that the server's disk does not take
// part: a real server is elsewhere.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fs/atomic_file.h"
#include "ftp/qvftp.h"
#include "http/qvhttp.h"
#include "testing/fixture_server.h"
#include "support/measure.h"
#include "testing/process.h"


namespace {

namespace fs = std::filesystem;
using testing_support::FixtureServer;
using testing_support::RunProcess;

struct Settings {
  std::set<std::string> only;
  int runs = 5;
  size_t mb = 256;
  int delayed_files = 2000;
  bool Wants(const std::string& section) const { return only.empty() || only.count(section); }
};

using qvbench::Check;

// Runs a tool the benchmark compares with; it must succeed.
void Tool(const std::vector<std::string>& argv, const std::string& what) {
  const auto r = RunProcess(argv);
  Check(r.exit_code == 0, what + ": " + r.err);
}

using qvbench::Median;
using qvbench::PeakKbOfThisProcess;
using Measured = qvbench::Run;

double SecondsOf(const std::function<void()>& f) {
  qvbench::Stopwatch clock;
  f();
  return clock.Seconds();
}

void MakeFile(const std::string& path, size_t mb) {
  std::ofstream out(path, std::ios::binary);
  std::string block(1 << 20, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 131) ^ (i >> 7));
  for (size_t i = 0; i < mb; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

void Report(const std::string& what, double ours, double theirs, const char* unit, const std::string& tool) {
  std::printf("%-44s qv %9.1f %-7s %-18s %9.1f %-7s ratio %.2f\n", what.c_str(), ours, unit,
              tool.c_str(), theirs, unit, ours / theirs);
}

std::string BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Where the servers keep their files: memory when possible.
std::string ServerDir() {
  if (access("/dev/shm", W_OK) == 0) {
    std::string dir = "/dev/shm/qv-transfer-bench-XXXXXX";
    if (mkdtemp(dir.data())) return dir;
  }
  return testing_support::MakeTempDir("transfer-bench-server");
}

// Response files of 2 to 20 KB: varied names (blanks, other scripts, both
// cases) and bodies (long tokens, other scripts, line ends of both kinds).
void FillResponses(const std::string& dir, int count) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  static const char* const kWords[] = {"answer",  "ответ",  "回答",  "réponse", "Antwort",
                                       "απάντηση", "\xF0\x9F\x93\x8B", "yes", "no", "n/a"};
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < count; ++i) {
    std::string name = "r" + std::to_string(i);
    if (i % 10 == 3) name = "resp " + std::to_string(i);
    if (i % 20 == 7) name = "ответ-" + std::to_string(i);
    name += i % 2 ? ".wsr" : ".WSR";
    const size_t size = 2000 + next() % 18000;
    std::string body;
    body.reserve(size + 64);
    while (body.size() < size) {
      if (next() % 50 == 0) body += std::string(300 + next() % 2000, 'x');  // a long token
      body += kWords[next() % 10];
      body += next() % 7 ? " " : (next() % 2 ? "\r\n" : "\n");
    }
    body.resize(size);
    std::ofstream(dir + "/" + name, std::ios::binary) << body;
  }
}

size_t CountFiles(const std::string& dir) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) n += e.is_regular_file();
  return n;
}

// One way to collect a directory, run as a process.
struct Collector {
  std::string label;
  std::function<std::vector<std::string>(const std::string& port, const std::string& out)> argv;
  std::map<std::string, std::string> env;
};

class CollectBench {
 public:
  explicit CollectBench(std::string server_dir) : server_dir_(std::move(server_dir)) {
    server_ = FixtureServer::StartPython(
        "ftp_server.py", {"--root", server_dir_, "--user", "bench", "--password", "bench"});
    registry_ = testing_support::MakeTempDir("transfer-bench-registry");
  }

  int port() const { return server_->port(); }

  Collector Qv(int connections, const std::string& skip_sync = "") const {
    Collector c;
    c.label = "qv collect --connections " + std::to_string(connections);
    c.argv = [connections](const std::string& port, const std::string& out) {
      return std::vector<std::string>{BinDir() + "/qv", "collect", "--protocol", "FTP", "--server",
                                      "127.0.0.1", "--port", port, "--user", "bench", "--directory",
                                      "in", "--passive", "--folder", out, "--connections",
                                      std::to_string(connections), "--quiet"};
    };
    c.env = {{"QV_PASSWORD", "bench"}, {"QV_REGISTRY_DIR", registry_},
             {"QV_COMPONENT_PATH", BinDir()}};
    if (!skip_sync.empty()) {
      c.label += ", " + skip_sync + " not flushed";
      c.env["LD_PRELOAD"] = BinDir() + "/libqv_skip_sync.so";
      c.env["QV_SKIP_SYNC"] = skip_sync == "folders" ? "folders" : "all";
    }
    return c;
  }

  static Collector Lftp(int parallel) {
    Collector c;
    c.label = "lftp mirror --parallel=" + std::to_string(parallel);
    c.argv = [parallel](const std::string& port, const std::string& out) {
      return std::vector<std::string>{
          "lftp", "-u", "bench,bench", "-p", port, "-e",
          "set ftp:ssl-allow no; set ftp:passive-mode on; set net:max-retries 1; "
          "set xfer:clobber on; mirror --Remove-source-files --parallel=" + std::to_string(parallel) +
              " in " + out + "; quit",
          "127.0.0.1"};
    };
    return c;
  }

  // Fills the server with `files` responses and collects them into a fresh
  // folder under `out_root`; checks that all arrived and none is left.
  Measured Once(const Collector& c, int files, const std::string& port, const std::string& out_root) {
    FillResponses(server_dir_ + "/in", files);
    const std::string out = out_root + "/out";
    fs::remove_all(out);
    fs::create_directories(out);
    const Measured m = qvbench::RunCommand(c.argv(port, out), c.env);
    Check(m.exit_code == 0, c.label);
    Check(fs::is_empty(server_dir_ + "/in"), c.label + ": server emptied");
    Check(CountFiles(out) == static_cast<size_t>(files), c.label + ": every file arrived");
    return m;
  }

 private:
  std::string server_dir_, registry_;
  std::unique_ptr<FixtureServer> server_;
};

struct Row {
  Collector ours, theirs;
  int files;
  std::vector<double> ours_s, theirs_s;
  long ours_kb = 0, theirs_kb = 0;
};

void RunRows(CollectBench& bench, std::vector<Row>& rows, int runs, const std::string& port,
             const std::string& out_root) {
  for (int run = 0; run < runs; ++run) {
    for (Row& row : rows) {
      Measured m = bench.Once(row.ours, row.files, port, out_root);
      row.ours_s.push_back(m.seconds);
      row.ours_kb = std::max(row.ours_kb, m.peak_kb);
      if (row.theirs.argv) {
        m = bench.Once(row.theirs, row.files, port, out_root);
        row.theirs_s.push_back(m.seconds);
        row.theirs_kb = std::max(row.theirs_kb, m.peak_kb);
      }
    }
  }
}

void PrintRow(const Row& row, const char* tool) {
  const double ours = row.files / Median(row.ours_s), theirs = row.files / Median(row.theirs_s);
  Report(row.ours.label, ours, theirs, "files/s", tool);
  std::printf("%-44s    peak memory: qv %ld KB, %s %ld KB\n", "", row.ours_kb, tool, row.theirs_kb);
}

void HttpSection(const Settings& s, const std::string& server_dir, const std::string& out) {
  const std::string uploads = out + "/uploads";
  fs::create_directories(uploads);
  auto server = FixtureServer::StartPython(
      "http_server.py", {"--root", server_dir, "--upload-dir", uploads, "--port-range", "20000-32767"});
  const std::string base = "http://127.0.0.1:" + std::to_string(server->port());
  qvsocket::QvHttp http;
  Check(http.SetConnection("127.0.0.1", static_cast<int16_t>(server->port()), 30, "", 0, "", "",
                           qv::False, qv::False, "", "") > 0,
        "SetConnection");
  const long rss_before = PeakKbOfThisProcess();
  std::vector<double> get_ours, get_curl, post_ours, post_curl;
  for (int run = 0; run < s.runs; ++run) {
    get_ours.push_back(SecondsOf([&] { Check(http.GetFile(out + "/big.bin", "/big.bin") == 0, "GetFile"); }));
    get_curl.push_back(SecondsOf([&] { Tool({"curl", "-sSf", "-o", out + "/curl.bin", base + "/big.bin"}, "curl -o"); }));
    post_ours.push_back(SecondsOf([&] { Check(http.PostFile(server_dir + "/big.bin", "/upload") == 0, "PostFile"); }));
    post_curl.push_back(SecondsOf([&] {
      Tool({"curl", "-sSf", "-o", "/dev/null", "-F", "file1=@" + server_dir + "/big.bin", base + "/upload"},
           "curl -F");
    }));
  }
  Check(fs::file_size(out + "/big.bin") == s.mb << 20, "downloaded size");
  const double mb = static_cast<double>(s.mb);
  Report("HTTP download (GetFile)", mb / Median(get_ours), mb / Median(get_curl), "MB/s", "curl -o");
  Report("HTTP upload (PostFile)", mb / Median(post_ours), mb / Median(post_curl), "MB/s", "curl -F");
  std::printf("peak memory: qvsocket process grew %ld KB over the HTTP transfers\n", PeakKbOfThisProcess() - rss_before);
}

// fsync that returns at once: the fetch without the flush to disk.
int NoFsync(int) { return 0; }

void BigFtpSection(const Settings& s, const std::string& server_dir, const std::string& out) {
  auto server = FixtureServer::StartPython(
      "ftp_server.py", {"--root", server_dir, "--user", "bench", "--password", "bench"});
  const std::string port = std::to_string(server->port());
  fs::create_directories(server_dir + "/big");
  fs::remove(server_dir + "/big/BIG.WSR");
  fs::create_hard_link(server_dir + "/big.bin", server_dir + "/big/BIG.WSR");
  files::SystemCalls no_flush = files::CurrentSystemCalls();
  no_flush.fsync = NoFsync;
  auto ours = [&](bool flush) {
    const files::SystemCalls* previous = flush ? nullptr : files::SetSystemCallsForTesting(&no_flush);
    const double seconds = SecondsOf([&] {
      qvsocket::QvFtp ftp;
      const int32_t h = ftp.Connect("127.0.0.1", server->port(), 30, "bench", "bench", "", qv::True);
      Check(h > 0 && ftp.GetFiles("big") == 1, "Connect and list");
      fs::remove(out + "/BIG.WSR");
      Check(ftp.GetFile(out, 1) == out + "/BIG.WSR", "GetFile big");
      ftp.Disconnect(h);
    });
    if (!flush) files::SetSystemCallsForTesting(previous);
    return seconds;
  };
  const long rss_before = PeakKbOfThisProcess();
  std::vector<double> flushed, unflushed, lftp, curl;
  for (int run = 0; run < s.runs; ++run) {
    flushed.push_back(ours(true));
    unflushed.push_back(ours(false));
    lftp.push_back(SecondsOf([&] {
      Tool({"lftp", "-u", "bench,bench", "-p", port, "-e",
            "set ftp:ssl-allow no; set ftp:passive-mode on; set xfer:clobber on; "
            "get big/BIG.WSR -o " + out + "/lftp.wsr; quit",
            "127.0.0.1"},
           "lftp get");
    }));
    curl.push_back(SecondsOf([&] {
      Tool({"curl", "-sSf", "-o", out + "/curl.wsr", "ftp://bench:bench@127.0.0.1:" + port + "/big/BIG.WSR"},
           "curl ftp");
    }));
  }
  Check(fs::file_size(out + "/BIG.WSR") == s.mb << 20, "fetched size");
  const double mb = static_cast<double>(s.mb);
  Report("FTP one big file (GetFile, flushed)", mb / Median(flushed), mb / Median(lftp), "MB/s", "lftp get");
  Report("FTP one big file (GetFile, not flushed)", mb / Median(unflushed), mb / Median(lftp), "MB/s", "lftp get");
  Report("FTP one big file (GetFile, not flushed)", mb / Median(unflushed), mb / Median(curl), "MB/s", "curl");
  std::printf("peak memory: qvsocket process grew %ld KB over the big FTP fetches\n", PeakKbOfThisProcess() - rss_before);
}

void CollectSection(const Settings& s, const std::string& server_dir, const std::string& out) {
  CollectBench bench(server_dir);
  const std::string port = std::to_string(bench.port());
  constexpr int kFiles = 2000;
  std::vector<Row> rows;
  for (int n : {1, 4, 16}) rows.push_back({bench.Qv(n), CollectBench::Lftp(n), kFiles, {}, {}});
  rows.push_back({bench.Qv(4, "folders"), CollectBench::Lftp(4), kFiles, {}, {}});
  rows.push_back({bench.Qv(4, "files and folders"), CollectBench::Lftp(4), kFiles, {}, {}});
  const int runs = std::max(1, std::min(s.runs, 3));
  RunRows(bench, rows, runs, port, out);
  std::printf("loopback: 2,000 responses of 2-20 KB, each flushed to disk with its folder entry before "
              "its deletion (lftp flushes nothing); median of %d runs\n", runs);
  for (const Row& row : rows) PrintRow(row, "lftp");
  std::printf("%-44s    what the folder syncs cost: %.0f%% of the run; all flushing: %.0f%%\n", "",
              100 * (1 - Median(rows[3].ours_s) / Median(rows[1].ours_s)),
              100 * (1 - Median(rows[4].ours_s) / Median(rows[1].ours_s)));
}

void DelayedSection(const Settings& s, const std::string& server_dir, const std::string& out) {
  CollectBench bench(server_dir);
  auto proxy = FixtureServer::StartPython(
      "ftp_delay_proxy.py", {"--upstream", std::to_string(bench.port()), "--delay", "25"});
  const std::string port = std::to_string(proxy->port());
  const int files = s.delayed_files;
  const int single = std::max(50, files / 4);  // one connection is slow: fewer files
  std::vector<Row> rows;
  rows.push_back({bench.Qv(4), CollectBench::Lftp(4), files, {}, {}});
  rows.push_back({bench.Qv(16), CollectBench::Lftp(16), files, {}, {}});
  rows.push_back({bench.Qv(1), CollectBench::Lftp(1), single, {}, {}});
  RunRows(bench, rows, 1, port, out);
  std::printf("25 ms each way (50 ms round trip), %d responses of 2-20 KB (%d with one connection)\n",
              files, single);
  for (const Row& row : rows) PrintRow(row, "lftp");
  const double one = single / Median(rows[2].ours_s);
  std::printf("qv collect --connections 4 / --connections 1: %.2f; --connections 16 / --connections 1: %.2f\n",
              files / Median(rows[0].ours_s) / one, files / Median(rows[1].ours_s) / one);
}

void ListingSection(const Settings& s, const std::string& server_dir, const std::string& out) {
  CollectBench bench(server_dir);
  const std::string port = std::to_string(bench.port());
  constexpr int kNames = 100000;
  fs::remove_all(server_dir + "/in");
  fs::create_directories(server_dir + "/in");
  for (int i = 0; i < kNames; ++i)
    std::ofstream(server_dir + "/in/response-" + std::to_string(i) + (i % 2 ? ".wsr" : ".WSR")) << i;
  const Collector qv = bench.Qv(4);
  auto dry = qv.argv(port, out + "/dry");
  dry.push_back("--dry-run");
  std::vector<double> ours, theirs;
  long ours_kb = 0, theirs_kb = 0;
  for (int run = 0; run < std::max(1, std::min(s.runs, 3)); ++run) {
    Measured m = qvbench::RunCommand(dry, qv.env);
    Check(m.exit_code == 0, "qv collect --dry-run");
    ours.push_back(m.seconds);
    ours_kb = std::max(ours_kb, m.peak_kb);
    m = qvbench::RunCommand({"lftp", "-u", "bench,bench", "-p", port, "-e",
                     "set ftp:ssl-allow no; set ftp:passive-mode on; cls -1 in; quit", "127.0.0.1"});
    Check(m.exit_code == 0, "lftp cls");
    theirs.push_back(m.seconds);
    theirs_kb = std::max(theirs_kb, m.peak_kb);
  }
  Report("list 100,000 names (qv collect --dry-run)", kNames / Median(ours), kNames / Median(theirs),
         "names/s", "lftp cls");
  std::printf("%-44s    seconds: qv %.2f, lftp %.2f; peak memory: qv %ld KB, lftp %ld KB\n", "",
              Median(ours), Median(theirs), ours_kb, theirs_kb);

  // The memory of a whole run does not grow with the files it fetches.
  const std::string shm_out = server_dir + "/collected";
  for (int files : {2000, 8000}) {
    const Measured m = bench.Once(bench.Qv(4), files, port, shm_out);
    std::printf("qv collect --connections 4 of %5d responses: %.2f s, peak memory %ld KB\n", files,
                m.seconds, m.peak_kb);
  }
  fs::remove_all(shm_out);
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (arg == "--only") {
      std::string list = value();
      for (size_t start = 0, comma; start <= list.size(); start = comma + 1) {
        comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        s.only.insert(list.substr(start, comma - start));
      }
    } else if (arg == "--runs") {
      s.runs = std::max(1, std::atoi(value().c_str()));
    } else if (arg == "--mb") {
      s.mb = std::strtoul(value().c_str(), nullptr, 10);
    } else if (arg == "--delayed-files") {
      s.delayed_files = std::max(100, std::atoi(value().c_str()));
    } else {
      s.mb = std::strtoul(arg.c_str(), nullptr, 10);
    }
  }
  const std::string server_dir = ServerDir();
  const std::string out = testing_support::MakeTempDir("transfer-bench");
  if (s.Wants("http") || s.Wants("bigftp")) MakeFile(server_dir + "/big.bin", s.mb);
  std::printf("median of %d runs unless said otherwise; load average when starting: %s\n", s.runs,
              qvbench::LoadAverages().c_str());
  if (s.Wants("http")) HttpSection(s, server_dir, out);
  if (s.Wants("bigftp")) BigFtpSection(s, server_dir, out);
  if (s.Wants("collect")) CollectSection(s, server_dir, out);
  if (s.Wants("delayed")) DelayedSection(s, server_dir, out);
  if (s.Wants("listing")) ListingSection(s, server_dir, out);
  fs::remove_all(server_dir);
  return 0;
}
