// Writing SPSS system files: qvspsmed.qvSPSS driven early bound and `qv sav`,
// side by side with what a user would use instead on the same data:
// ReadStat's `readstat` (CSV + JSON metadata -> .sav), PSPP (GET DATA
// /TYPE=TXT ... SAVE OUTFILE) and a raw write of as many bytes (the disk's
// limit, synced to disk as the writer syncs its file).
//
// Data: 10 numeric variables (small codes that compress, large numbers that
// do not, missing values) and 10 strings 8 to 300 bytes wide (empty, short,
// full, long tokens, Latin, Greek, CJK and Arabic text).
//
// Usage: spss_bench [CASES [WORK_DIR]]   (default 1000000 cases)
// Each contender runs in a child process: wall time, cases per second and
// the child's peak resident memory. The class also runs on a tenth of the
// cases, to show that memory does not grow with them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/measure.h"
#include "writer/qvspss.h"

extern char** environ;

namespace {

constexpr int kNumeric = 10;
constexpr int kWidths[] = {8, 12, 20, 32, 50, 64, 100, 150, 255, 300};
constexpr int kStrings = static_cast<int>(sizeof kWidths / sizeof kWidths[0]);
constexpr size_t kPool = 4096;  // distinct rows; case i uses row (i * 7919) % kPool

struct Row {
  int32_t numbers[kNumeric];
  bool missing[kNumeric];
  std::string strings[kStrings];
};

std::vector<Row> MakePool() {
  std::mt19937 rng(20240613);
  const std::vector<std::string> words = {"survey", "Zürich", "très bien", "Ελλάδα", "東京都",
                                          "مرحبا", "ok", "n/a", "\"quoted\"", "a,b",
                                          "supercalifragilisticexpialidocious"};
  std::vector<Row> pool(kPool);
  for (Row& r : pool) {
    for (int v = 0; v < kNumeric; ++v) {
      const uint32_t pick = rng() % 10;
      r.missing[v] = pick == 0;
      r.numbers[v] = pick < 6 ? static_cast<int32_t>(rng() % 10)  // codes: one byte each
                              : static_cast<int32_t>(rng() % 2000000000) - 1000000000;
    }
    for (int s = 0; s < kStrings; ++s) {
      const size_t width = static_cast<size_t>(kWidths[s]);
      const uint32_t pick = rng() % 8;
      std::string& t = r.strings[s];
      if (pick == 0) continue;  // empty
      if (pick == 1) {           // one long token to the full width
        t.assign(width, static_cast<char>('a' + rng() % 26));
        continue;
      }
      const size_t target = pick < 5 ? width / 4 : width * 3 / 4;
      while (t.size() < target) {
        const std::string& w = words[rng() % words.size()];
        if (t.size() + w.size() + 1 > width) break;
        if (!t.empty()) t += ' ';
        t += w;
      }
    }
  }
  return pool;
}

std::string NumName(int v) { return "n" + std::to_string(v + 1); }
std::string StrName(int s) { return "s" + std::to_string(s + 1) + "_w" + std::to_string(kWidths[s]); }

// Widest value of each string variable in the pool (what a CSV reader finds).
std::vector<int> StringWidths(const std::vector<Row>& pool) {
  std::vector<int> w(kStrings, 1);
  for (const Row& r : pool)
    for (int s = 0; s < kStrings; ++s) w[s] = std::max(w[s], static_cast<int>(r.strings[s].size()));
  return w;
}

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void WriteInputs(const std::vector<Row>& pool, long cases, const std::string& dir) {
  std::FILE* f = std::fopen((dir + "/data.csv").c_str(), "wb");
  std::string line;
  for (int v = 0; v < kNumeric; ++v) line += NumName(v) + ",";
  for (int s = 0; s < kStrings; ++s) line += StrName(s) + (s + 1 < kStrings ? "," : "\n");
  std::fputs(line.c_str(), f);
  for (long i = 0; i < cases; ++i) {
    const Row& r = pool[static_cast<size_t>(i * 7919) % kPool];
    line.clear();
    for (int v = 0; v < kNumeric; ++v) {
      if (!r.missing[v]) line += std::to_string(r.numbers[v]);
      line += ',';
    }
    for (int s = 0; s < kStrings; ++s) line += CsvField(r.strings[s]) + (s + 1 < kStrings ? "," : "\n");
    std::fwrite(line.data(), 1, line.size(), f);
  }
  std::fclose(f);

  // ReadStat's metadata and PSPP's syntax for the same columns.
  const std::vector<int> widths = StringWidths(pool);
  std::string json = "{\"type\": \"SPSS\", \"variables\": [\n";
  std::string vars;
  for (int v = 0; v < kNumeric; ++v) {
    json += "{\"type\": \"NUMERIC\", \"name\": \"" + NumName(v) + "\"},\n";
    vars += " " + NumName(v) + " F11.0";
  }
  for (int s = 0; s < kStrings; ++s) {
    json += "{\"type\": \"STRING\", \"name\": \"" + StrName(s) + "\"}" + (s + 1 < kStrings ? ",\n" : "\n");
    vars += " " + StrName(s) + " A" + std::to_string(widths[s]);
  }
  json += "]}\n";
  f = std::fopen((dir + "/meta.json").c_str(), "wb");
  std::fputs(json.c_str(), f);
  std::fclose(f);
  const std::string sps = "GET DATA /TYPE=TXT /FILE='" + dir +
                          "/data.csv' /ENCODING='UTF-8' /ARRANGEMENT=DELIMITED /FIRSTCASE=2"
                          " /DELIMITERS=',' /QUALIFIER='\"' /VARIABLES=" + vars +
                          ".\nSAVE OUTFILE='" + dir + "/pspp.sav'.\n";
  f = std::fopen((dir + "/convert.sps").c_str(), "wb");
  std::fputs(sps.c_str(), f);
  std::fclose(f);
}

// The class, early bound: one call per value, as a host writes a case.
int WriteWithClass(const std::vector<Row>& pool, long cases, const std::string& path) {
  auto spss = std::make_shared<qvspsmed::qvSPSS>();
  std::vector<std::string> num_names, str_names;
  for (int v = 0; v < kNumeric; ++v) num_names.push_back(NumName(v));
  for (int s = 0; s < kStrings; ++s) str_names.push_back(StrName(s));
  if (spss->OpenWrite(path) != 0) return 1;
  const std::vector<int> widths = StringWidths(pool);
  for (int v = 0; v < kNumeric; ++v) spss->SetVarName(num_names[v], 0);
  for (int s = 0; s < kStrings; ++s) spss->SetVarName(str_names[s], widths[s]);
  if (spss->CommitHeader() != 0) return 1;
  for (long i = 0; i < cases; ++i) {
    const Row& r = pool[static_cast<size_t>(i * 7919) % kPool];
    for (int v = 0; v < kNumeric; ++v)
      if (!r.missing[v] && spss->SetValueNumeric(num_names[v], r.numbers[v]) != 0) return 1;
    for (int s = 0; s < kStrings; ++s)
      if (!r.strings[s].empty() && spss->SetValueChar(str_names[s], r.strings[s]) != 0) return 1;
    if (spss->CommitCaseRecord() != 0) return 1;
  }
  return spss->CloseWrite() == 0 ? 0 : 1;
}

// The disk's limit: `bytes` written in 1 MiB pieces and synced.
int RawWrite(uint64_t bytes, const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return 1;
  std::vector<char> block(1 << 20, 'x');
  while (bytes > 0) {
    const size_t n = std::min<uint64_t>(bytes, block.size());
    if (::write(fd, block.data(), n) != static_cast<ssize_t>(n)) return 1;
    bytes -= n;
  }
  const int rc = ::fsync(fd) == 0 && ::close(fd) == 0 ? 0 : 1;
  return rc;
}

using Result = qvbench::Run;

// Runs `child` in a forked process; its result is the exit status.
Result RunChild(const std::function<int()>& child) {
  return qvbench::RunForked([&] { return child() == 0; });
}

using qvbench::RunCommand;

uint64_t FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

void Report(const char* name, const Result& r, long cases, const std::string& file) {
  std::printf("%-28s %8.2f s %12.0f cases/s %9.1f MB/s %8ld KB peak  %s\n", name, r.seconds,
              cases / r.seconds, FileSize(file) / 1e6 / r.seconds, r.peak_kb,
              r.ok() ? "" : "(FAILED)");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const long cases = argc > 1 ? std::atol(argv[1]) : 1000000;
  std::string dir = argc > 2 ? argv[2] : "";
  if (dir.empty()) {
    char tmpl[] = "/tmp/spss_bench.XXXXXX";
    dir = mkdtemp(tmpl);
  }
  const std::string qv = QV_EXE;
  setenv("QV_COMPONENT_PATH", QV_COMPONENT_DIR, 1);

  std::printf("spss_bench: %ld cases of %d numeric and %d string variables (widths 8..300), in %s\n",
              cases, kNumeric, kStrings, dir.c_str());
  const std::vector<Row> pool = MakePool();
  WriteInputs(pool, cases, dir);
  std::printf("input CSV: %.1f MB\n\n", FileSize(dir + "/data.csv") / 1e6);

  const Result tenth = RunChild([&] { return WriteWithClass(pool, cases / 10, dir + "/class10.sav"); });
  Report("qvSPSS early bound, 1/10", tenth, cases / 10, dir + "/class10.sav");
  const Result cls = RunChild([&] { return WriteWithClass(pool, cases, dir + "/class.sav"); });
  Report("qvSPSS early bound", cls, cases, dir + "/class.sav");
  const uint64_t bytes = FileSize(dir + "/class.sav");
  const Result raw = RunChild([&] { return RawWrite(bytes, dir + "/raw.bin"); });
  Report("raw write, same bytes", raw, cases, dir + "/raw.bin");
  const Result sav = RunCommand({qv, "sav", dir + "/data.csv", dir + "/qv.sav", "--quiet"});
  Report("qv sav (CSV, late bound)", sav, cases, dir + "/qv.sav");
  const Result rs = RunCommand({"readstat", dir + "/data.csv", dir + "/meta.json", dir + "/readstat.sav"});
  Report("readstat (CSV + JSON)", rs, cases, dir + "/readstat.sav");
  const Result ps = RunCommand({"pspp", "-o", "/dev/null", dir + "/convert.sps"});
  Report("pspp (GET DATA, SAVE)", ps, cases, dir + "/pspp.sav");

  std::printf("\nqvSPSS vs readstat: %.2fx   vs pspp: %.2fx   vs raw write: %.2f of its rate\n",
              rs.seconds / cls.seconds, ps.seconds / cls.seconds, raw.seconds / cls.seconds);
  std::printf("qv sav vs readstat: %.2fx   vs pspp: %.2fx\n", rs.seconds / sav.seconds,
              ps.seconds / sav.seconds);
  std::printf("qvSPSS peak memory: %ld KB for %ld cases, %ld KB for %ld cases\n", tenth.peak_kb,
              cases / 10, cls.peak_kb, cases);
  if (argc <= 2) {
    for (const char* f : {"data.csv", "meta.json", "convert.sps", "class10.sav", "class.sav",
                          "raw.bin", "qv.sav", "readstat.sav", "pspp.sav"})
      std::remove((dir + "/" + f).c_str());
    ::rmdir(dir.c_str());
  }
  return cls.ok() && sav.ok() ? 0 : 1;
}
