// qvsocket against the command-line tools a user would use instead, in one
// run, against the same local servers:
//   HTTP: GetFile / PostFile of a 256 MB file  vs  curl -o / curl -F
//   FTP:  collecting 2,000 small .WSR files (fetch, then delete each) and
//         fetching one 256 MB file           vs  lftp mirror
//         --Remove-source-files / lftp get
// Prints MB/s, files/s, the ratios (ours / theirs; above 1 is faster) and
// the peak memory of each side. Each case runs three times; the best run
// counts. Usage: transfer_bench [MB]   (default 256)
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ftp/qvftp.h"
#include "http/qvhttp.h"
#include "testing/fixture_server.h"
#include "testing/process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FixtureServer;
using testing_support::RunProcess;

double Seconds(const std::function<void()>& f) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

long MaxRssKb(int who) {
  rusage u{};
  getrusage(who, &u);
  return u.ru_maxrss;
}

void MakeFile(const std::string& path, size_t mb) {
  std::ofstream out(path, std::ios::binary);
  std::string block(1 << 20, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 131) ^ (i >> 7));
  for (size_t i = 0; i < mb; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

void Check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "benchmark step failed: %s\n", what.c_str());
    std::exit(1);
  }
}

void Report(const char* what, double ours, double theirs, const char* unit, const char* tool) {
  std::printf("%-34s qvsocket %9.1f %-7s %-6s %9.1f %-7s ratio %.2f\n", what, ours, unit, tool,
              theirs, unit, ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
  const size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
  const std::string dir = testing_support::MakeTempDir("transfer-bench");
  const std::string root = dir + "/root", uploads = dir + "/uploads", out = dir + "/out";
  for (const std::string& d : {root, uploads, out}) fs::create_directories(d);
  MakeFile(root + "/big.bin", mb);
  const double size_mb = static_cast<double>(mb);

  // --- HTTP ---
  {
    auto server = FixtureServer::StartPython(
        "http_server.py", {"--root", root, "--upload-dir", uploads, "--port-range", "20000-32767"});
    const std::string base = "http://127.0.0.1:" + std::to_string(server->port());
    qvsocket::QvHttp http;
    Check(http.SetConnection("127.0.0.1", static_cast<int16_t>(server->port()), 30, "", 0, "", "",
                             qv::False, qv::False, "", "") > 0,
          "SetConnection");
    const long rss_before = MaxRssKb(RUSAGE_SELF);
    const double get_ours = Seconds([&] { Check(http.GetFile(out + "/big.bin", "/big.bin") == 0, "GetFile"); });
    const double get_curl = Seconds([&] {
      Check(RunProcess({"curl", "-sSf", "-o", out + "/curl.bin", base + "/big.bin"}).exit_code == 0, "curl -o");
    });
    const double post_ours = Seconds([&] { Check(http.PostFile(root + "/big.bin", "/upload") == 0, "PostFile"); });
    const double post_curl = Seconds([&] {
      Check(RunProcess({"curl", "-sSf", "-o", "/dev/null", "-F", "file1=@" + root + "/big.bin", base + "/upload"})
                    .exit_code == 0,
            "curl -F");
    });
    Check(fs::file_size(out + "/big.bin") == mb << 20, "downloaded size");
    Report("HTTP download (GetFile)", size_mb / get_ours, size_mb / get_curl, "MB/s", "curl");
    Report("HTTP upload (PostFile)", size_mb / post_ours, size_mb / post_curl, "MB/s", "curl");
    std::printf("peak memory: qvsocket process grew %ld KB over the HTTP transfers; curl peaked at %ld KB\n",
                MaxRssKb(RUSAGE_SELF) - rss_before, MaxRssKb(RUSAGE_CHILDREN));
  }

  // --- FTP ---
  {
    auto server = FixtureServer::StartPython(
        "ftp_server.py", {"--root", root, "--user", "bench", "--password", "bench", "--port-range", "20000-32767"});
    const std::string port = std::to_string(server->port());
    const int kFiles = 2000;
    auto fill = [&] {
      fs::create_directories(root + "/in");
      for (int i = 0; i < kFiles; ++i)
        std::ofstream(root + "/in/r" + std::to_string(i) + ".wsr") << "response " << i << " "
                                                                   << std::string(400, 'x') << "\n";
    };
    auto clean = [&](const std::string& d) {
      fs::remove_all(d);
      fs::create_directories(d);
    };
    const std::string lftp_setup = "set ftp:ssl-allow no; set ftp:passive-mode on; set net:max-retries 1; set xfer:clobber on; ";
    auto lftp = [&](const std::string& commands) {
      return RunProcess({"lftp", "-u", "bench,bench", "-p", port, "-e", lftp_setup + commands + "; quit",
                         "127.0.0.1"});
    };

    double ours_files = 1e9, lftp_files = 1e9;
    for (int run = 0; run < 3; ++run) {
      fill();
      clean(out);
      auto start = std::chrono::steady_clock::now();
      {
        qvsocket::QvFtp ftp;
        const int32_t h = ftp.Connect("127.0.0.1", server->port(), 30, "bench", "bench", "", qv::True);
        Check(h > 0, "Connect");
        const int32_t n = ftp.GetFiles("in");
        Check(n == kFiles, "GetFiles");
        for (int32_t i = 1; i <= n; ++i) Check(ftp.GetWSRFile(out, i) == 0, "GetWSRFile");
        ftp.Disconnect(h);
      }
      ours_files = std::min(ours_files, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      Check(fs::is_empty(root + "/in"), "server emptied");
      fill();
      clean(out);
      start = std::chrono::steady_clock::now();
      auto r = lftp("mirror --Remove-source-files in " + out + "/in");
      Check(r.exit_code == 0, "lftp mirror: " + r.err);
      lftp_files = std::min(lftp_files, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      Check(fs::is_empty(root + "/in"), "server emptied by lftp");
    }
    Report("FTP collect 2,000 .WSR (fetch+delete)", kFiles / ours_files, kFiles / lftp_files, "files/s", "lftp");

    fs::create_directories(root + "/big");
    fs::create_hard_link(root + "/big.bin", root + "/big/BIG.WSR");
    const long rss_before = MaxRssKb(RUSAGE_SELF);
    const double get_ours = Seconds([&] {
      qvsocket::QvFtp ftp;
      const int32_t h = ftp.Connect("127.0.0.1", server->port(), 30, "bench", "bench", "", qv::True);
      Check(h > 0 && ftp.GetFiles("big") == 1, "Connect and list");
      fs::remove(out + "/BIG.WSR");
      Check(ftp.GetFile(out, 1) == out + "/BIG.WSR", "GetFile big");
      ftp.Disconnect(h);
    });
    const double get_lftp = Seconds([&] {
      auto r = lftp("get big/BIG.WSR -o " + out + "/lftp.wsr");
      Check(r.exit_code == 0, "lftp get: " + r.err);
    });
    Check(fs::file_size(out + "/BIG.WSR") == mb << 20, "fetched size");
    Report("FTP fetch one big file (GetFile)", size_mb / get_ours, size_mb / get_lftp, "MB/s", "lftp");
    std::printf("peak memory: qvsocket process grew %ld KB over the big FTP fetch\n",
                MaxRssKb(RUSAGE_SELF) - rss_before);
  }
  fs::remove_all(dir);
  return 0;
}
