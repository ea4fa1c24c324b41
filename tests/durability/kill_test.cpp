// Every file the components write survives the death of the writer: a
// writer killed with SIGKILL at a random moment leaves the file as it was
// before or as the complete new one, never a part; a line-appended log
// keeps whole lines only.
//
// One Kind per kind of file. A Kind prepares a folder (the old
// file, the inputs, a server), names the writer (a `qv` command run as a
// user runs it) and judges the file afterwards. The harness runs the writer
// once to its end to learn how long it takes and what it writes, then, trial
// after trial, puts the old state back, starts the writer, kills it after a
// random delay between 0 and a little past that time, and judges. A kind of
// file more is one more class and one more test.
//
// QV_KILL_TRIALS sets the trials per kind (default 12), QV_KILL_SEED the
// random seed (printed with the outcomes).
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "testing/process.h"
#include "transfer/ftp_servers.h"
#include "transfer/http_servers.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::RunProcess;
using testing_support::WriteFile;
using Clock = std::chrono::steady_clock;

// --- outcomes ---------------------------------------------------------------

enum class State {
  kOld,      // as before the writer started (or still absent)
  kNew,      // the complete new file
  kBetween,  // a log with some of the new lines, each whole
  kBroken,   // anything else: the failure this test looks for
};

struct Verdict {
  State state;
  std::string detail;  // what is wrong, for kBroken
};

// --- the writer of one trial ------------------------------------------------

struct Writer {
  std::vector<std::string> argv;  // argv[0] is QV_EXE
  std::map<std::string, std::string> env;
  std::string cwd = {};  // the folder it runs in, when not ours
};

// Starts the writer with its output thrown away; its process id.
pid_t Start(const Writer& w) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const auto& [name, value] : w.env) setenv(name.c_str(), value.c_str(), 1);
  if (!w.cwd.empty() && chdir(w.cwd.c_str()) != 0) _exit(126);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  std::vector<char*> args;
  for (const std::string& a : w.argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

// Waits for `pid`; true when it exited 0.
bool Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// --- one kind of file ---------------------------------------------------------

class Kind {
 public:
  virtual ~Kind() = default;
  virtual std::string name() const = 0;
  // Prepares `dir` once: inputs, servers, the old file.
  virtual void Prepare(const std::string& dir) = 0;
  // The writer; the harness runs it once to its end first, then Learn()
  // notes what a complete run leaves.
  virtual Writer MakeWriter() = 0;
  virtual void Learn() {}
  // Puts the old state back before a trial.
  virtual void Reset() = 0;
  virtual Verdict Judge() = 0;
  // More outcomes for the summary line.
  virtual std::string Notes() const { return ""; }

 protected:
  std::string dir_;
};

// A file replaced whole: absent or holding `old` before; complete when
// Complete() says so.
class ReplacedFile : public Kind {
 public:
  void Reset() override {
    for (const auto& e : fs::directory_iterator(fs::path(target_).parent_path()))
      if (e.path().filename().string().ends_with(".tmp")) fs::remove(e.path());  // a killed writer's
    if (old_.empty())
      fs::remove(target_);
    else
      WriteFile(target_, old_);
  }
  void Learn() override { new_ = ReadFile(target_); }
  Verdict Judge() override {
    if (!fs::exists(target_)) return {old_.empty() ? State::kOld : State::kBroken, "the file is gone"};
    const std::string now = ReadFile(target_);
    if (!old_.empty() && now == old_) return {State::kOld, ""};
    std::string why;
    if (Complete(now, &why)) return {State::kNew, ""};
    return {State::kBroken, why.empty() ? "neither the old nor a complete new file" : why};
  }

 protected:
  // True when `bytes` is a complete new file; may say why not.
  virtual bool Complete(const std::string& bytes, std::string*) { return bytes == new_; }

  std::string target_, old_, new_;
};

// The key trees the registry kinds write: big enough that a kill lands in
// the middle of the work, small enough that a trial takes well under a
// second.
constexpr int kRegKeys = 20;
constexpr int kRegValuesPerKey = 1000;
constexpr int kRegValues = kRegKeys * kRegValuesPerKey;

// `qv reg export` of a key tree of kRegValues values.
class RegExport final : public ReplacedFile {
 public:
  std::string name() const override { return ".reg export"; }
  void Prepare(const std::string& dir) override {
    dir_ = dir;
    std::string reg = "Windows Registry Editor Version 5.00\r\n";
    for (int k = 0; k < kRegKeys; ++k) {
      reg += "\r\n[HKEY_CURRENT_USER\\Software\\Durability\\Key" + std::to_string(k) + "]\r\n";
      for (int v = 0; v < kRegValuesPerKey; ++v)
        reg += "\"v" + std::to_string(v) + "\"=\"value " + std::to_string(k * 1000 + v) + "\"\r\n";
    }
    WriteFile(dir + "/tree.reg", reg);
    ASSERT_EQ(Qv({"reg", "import", dir + "/tree.reg"}).exit_code, 0);
    target_ = dir + "/export.reg";
    old_ = "an older export\r\n";
  }
  Writer MakeWriter() override {
    return {{QV_EXE, "reg", "export", "HKCU\\Software\\Durability", target_, "/y"}, Env()};
  }

 private:
  std::map<std::string, std::string> Env() const { return {{"QV_REGISTRY_DIR", dir_ + "/registry"}}; }
  testing_support::ProcessResult Qv(std::vector<std::string> args) const {
    args.insert(args.begin(), QV_EXE);
    return RunProcess(args, Env());
  }
};

// `qv sav` of 200,000 cases; the header's creation date and time may differ
// from run to run.
class SavFile final : public ReplacedFile {
 public:
  std::string name() const override { return ".sav (qv sav)"; }
  void Prepare(const std::string& dir) override {
    dir_ = dir;
    std::string csv = "id,score,comment\n";
    for (int i = 0; i < 200000; ++i)
      csv += std::to_string(i) + "," + std::to_string(i % 7) + ",answer " + std::to_string(i) + "\n";
    WriteFile(dir + "/data.csv", csv);
    target_ = dir + "/data.sav";
    old_ = "an older system file";
  }
  Writer MakeWriter() override {
    return {{QV_EXE, "sav", dir_ + "/data.csv", target_, "--quiet"}, {}};
  }

 private:
  bool Complete(const std::string& bytes, std::string* why) override {
    // Record type, product name, layout, case size, compression, weight,
    // case count and bias; then the creation date and time at bytes 92 to
    // 108.
    if (bytes.size() != new_.size()) {
      *why = "a system file of " + std::to_string(bytes.size()) + " bytes, not " +
             std::to_string(new_.size());
      return false;
    }
    for (size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] != new_[i] && (i < 92 || i >= 109)) {
        *why = "a system file that differs at byte " + std::to_string(i);
        return false;
      }
    return true;
  }
};

// Word.Application SaveAs, five times over the same name.
class WordDocument final : public ReplacedFile {
 public:
  std::string name() const override { return ".docx (Word SaveAs)"; }
  void Prepare(const std::string& dir) override {
    dir_ = dir;
    target_ = dir + "/report.docx";
    old_ = "an older document";
  }
  Writer MakeWriter() override {
    return {{QV_EXE, "run", std::string(QV_SOURCE_DIR_TESTS) + "/durability/save_document.lua",
             target_, "300", "5"},
            {}};
  }

 private:
  // A package whose every member reads back (CRCs checked) with the whole
  // text in its document part.
  bool Complete(const std::string& bytes, std::string* why) override {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* zip = src ? zip_open_from_source(src, ZIP_CHECKCONS | ZIP_RDONLY, &error) : nullptr;
    if (!zip) {
      if (src) zip_source_free(src);
      *why = "not a zip package";
      return false;
    }
    bool ok = true;
    std::string document;
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(zip, 0); ++i) {
      zip_stat_t st;
      zip_file_t* f = zip_stat_index(zip, i, 0, &st) == 0 ? zip_fopen_index(zip, i, 0) : nullptr;
      std::string data(f ? st.size : 0, '\0');
      ok = f && zip_fread(f, data.data(), st.size) == static_cast<zip_int64_t>(st.size) &&
           zip_fclose(f) == 0;
      if (ok && std::string(st.name) == "word/document.xml") document = std::move(data);
    }
    zip_close(zip);
    if (!ok) *why = "a package member does not read back";
    if (ok && document.find("END-OF-DOCUMENT") == std::string::npos) {
      *why = "the document part lacks its last paragraph";
      ok = false;
    }
    return ok;
  }
};

// qvsocket.qvHTTP.GetFile of 48 MB over an older file.
class HttpDownload final : public ReplacedFile {
 public:
  std::string name() const override { return "HTTP download"; }
  void Prepare(const std::string& dir) override {
    dir_ = dir;
    http_ = transfer_testing::StartHttpFixture();
    std::string big(48 << 20, '\0');
    std::mt19937 rng(7);
    for (char& c : big) c = static_cast<char>('a' + rng() % 26);
    WriteFile(http_.root + "/big.txt", big);
    target_ = dir + "/big.txt";
    old_ = "an older download";
  }
  Writer MakeWriter() override {
    return {{QV_EXE, "run", std::string(QV_SOURCE_DIR_TESTS) + "/durability/download.lua", "http",
             std::to_string(http_.port()), "/big.txt", target_},
            {}};
  }

 private:
  transfer_testing::HttpFixture http_;
};

// qvsocket.qvFTP.GetFile of a 48 MB response into an empty folder.
class FtpDownload final : public ReplacedFile {
 public:
  std::string name() const override { return "FTP download"; }
  void Prepare(const std::string& dir) override {
    dir_ = dir;
    ftp_ = transfer_testing::StartPyFtp();
    fs::create_directories(ftp_.root + "/in");
    std::string big(48 << 20, '\0');
    std::mt19937 rng(8);
    for (char& c : big) c = static_cast<char>('A' + rng() % 26);
    WriteFile(ftp_.root + "/in/R0001.WSR", big);
    fs::create_directories(dir + "/responses");
    target_ = dir + "/responses/R0001.WSR";
  }
  Writer MakeWriter() override {
    return {{QV_EXE, "run", std::string(QV_SOURCE_DIR_TESTS) + "/durability/download.lua", "ftp",
             std::to_string(ftp_.port()), ftp_.user, ftp_.password, "in", dir_ + "/responses"},
            {}};
  }
  void Reset() override {
    // The fetch lands beside the target first (.R0001.WSR.incoming only
    // when the name is taken, which it never is here).
    fs::remove_all(dir_ + "/responses");
    fs::create_directories(dir_ + "/responses");
  }

 private:
  transfer_testing::FtpFixture ftp_;
};

// A log that grows a line at a time: whole lines only, in order, after the
// line that was there before. A writer logs kLines numbered lines; `line`
// matches one of them with its number as the first group.
class LineLog : public Kind {
 public:
  Writer MakeWriter() override { return LinesWriter(1, kLines); }
  void Reset() override {
    fs::create_directories(fs::path(target_).parent_path());
    WriteFile(target_, old_line_ + "\r\n");
  }
  // A writer killed in the middle of a record may leave its start behind
  // (the kernel stops a write between pages for SIGKILL); the next record
  // must remove it. Such a trial is judged after one more line is written.
  Verdict Judge() override {
    int lines = 0;
    bool cut = false;
    Verdict v = JudgeLines(&lines, &cut);
    if (v.state == State::kBroken || !cut) return v;
    ++cut_records_;
    if (!Wait(Start(LinesWriter(lines, lines))))
      return {State::kBroken, "no line can be written after a cut record"};
    bool cut_again = false;
    int after = 0;
    const Verdict repaired = JudgeLines(&after, &cut_again);
    if (repaired.state == State::kBroken) return {State::kBroken, "after a cut record: " + repaired.detail};
    if (cut_again || after != lines + 1) return {State::kBroken, "the next line did not remove a cut record"};
    return v;
  }
  std::string Notes() const override {
    return "; cut records removed by the next line " + std::to_string(cut_records_);
  }

 protected:
  LineLog(std::string old_line, const char* line) : old_line_(std::move(old_line)), line_(line) {}
  // Writes the lines numbered first to last.
  virtual Writer LinesWriter(int first, int last) = 0;

  static constexpr int kLines = 20000;
  std::string target_;

 private:
  // Whole lines in order: the older one, then 1, 2, ...; `lines` counts
  // them, `cut` says a piece without a line end follows.
  Verdict JudgeLines(int* lines, bool* cut) const {
    const std::string text = ReadFile(target_);
    size_t start = 0;
    int& expected = *lines;
    while (start < text.size()) {
      const size_t end = text.find('\n', start);
      if (end == std::string::npos) {
        *cut = true;
        break;
      }
      const std::string line = text.substr(start, end - start);
      int number = 0;
      std::smatch m;
      if (expected > 0 || line != old_line_ + "\r") {
        if (!std::regex_match(line, m, line_)) return {State::kBroken, "a broken line: " + line.substr(0, 80)};
        number = std::stoi(m[1]);
      }
      if (number != expected) return {State::kBroken, "line " + std::to_string(number) + " out of order"};
      ++expected;
      start = end + 1;
    }
    if (expected == 0) return {State::kBroken, "the older line is gone"};
    if (expected == 1) return {State::kOld, ""};
    return {expected == kLines + 1 ? State::kNew : State::kBetween, ""};
  }

  const std::string old_line_;
  const std::regex line_;
  int cut_records_ = 0;
};

// qvhelper.Logger lines in Error.log.
class ErrorLog final : public LineLog {
 public:
  ErrorLog()
      : LineLog("01-01-2024 - 00:00:00 - an older line",
                R"(\d\d-\d\d-\d{4} - \d\d:\d\d:\d\d - line (\d+) x{500}\r)") {}
  std::string name() const override { return "Error.log lines"; }
  void Prepare(const std::string& dir) override {
    dir_ = dir;
    target_ = dir + "/data/Error.log";
  }
  Writer LinesWriter(int first, int last) override {
    return {{QV_EXE, "run", std::string(QV_SOURCE_DIR_TESTS) + "/durability/write_log.lua",
             std::to_string(first), std::to_string(last)},
            {{"XDG_DATA_HOME", dir_ + "/data"}}};
  }
};

// The report library's failures in qvofcmed.log, in the writer's folder.
class ReportLog final : public LineLog {
 public:
  ReportLog()
      : LineLog("\"an older line\"",
                R"re("QVAddPicture - 5152: This is not a valid file name\. \(line (\d+) x{200}\.png: No such file or directory\)"\r)re") {}
  std::string name() const override { return "qvofcmed.log lines"; }
  void Prepare(const std::string& dir) override {
    dir_ = dir;
    target_ = dir + "/qvofcmed.log";
  }
  Writer LinesWriter(int first, int last) override {
    return {{QV_EXE, "run", std::string(QV_SOURCE_DIR_TESTS) + "/durability/write_report_log.lua",
             std::to_string(first), std::to_string(last)},
            {},
            dir_};
  }
};

// `qv reg import` of kRegValues values in one transaction: the hive stays sound
// and holds all of them or none.
class RegistryHive final : public Kind {
 public:
  std::string name() const override { return "registry hive (qv reg import)"; }
  void Prepare(const std::string& dir) override {
    dir_ = dir;
    std::string reg = "REGEDIT4\r\n";
    for (int k = 0; k < kRegKeys; ++k) {
      reg += "\r\n[HKEY_CURRENT_USER\\Software\\Imported\\Key" + std::to_string(k) + "]\r\n";
      for (int v = 0; v < kRegValuesPerKey; ++v) reg += "\"v" + std::to_string(v) + "\"=\"x\"\r\n";
    }
    WriteFile(dir + "/import.reg", reg);
    // The hive exists before, with a value of its own.
    ASSERT_EQ(Qv({"reg", "add", "HKCU\\Software\\Kept", "/v", "k", "/d", "old", "/f"}).exit_code, 0);
  }
  Writer MakeWriter() override { return {{QV_EXE, "reg", "import", dir_ + "/import.reg"}, Env()}; }
  void Reset() override { Qv({"reg", "delete", "HKCU\\Software\\Imported", "/f"}); }
  Verdict Judge() override {
    const std::string check = Sql("PRAGMA integrity_check");
    if (check != "ok") return {State::kBroken, "integrity check: " + check};
    if (Sql("SELECT data FROM vals WHERE 0") == "?") return {State::kBroken, "unreadable"};
    const auto listed = Qv({"reg", "query", "HKCU\\Software\\Imported", "/s"});
    if (Qv({"reg", "query", "HKCU\\Software\\Kept", "/v", "k"}).out.find("old") == std::string::npos)
      return {State::kBroken, "a value from before is gone"};
    if (listed.exit_code != 0) return {State::kOld, ""};
    size_t values = 0;
    for (size_t at = 0; (at = listed.out.find("REG_SZ", at)) != std::string::npos; ++at) ++values;
    if (values == kRegValues) return {State::kNew, ""};
    return {State::kBroken, std::to_string(values) + " of the " + std::to_string(kRegValues) + " values"};
  }

 private:
  std::map<std::string, std::string> Env() const { return {{"QV_REGISTRY_DIR", dir_ + "/registry"}}; }
  testing_support::ProcessResult Qv(std::vector<std::string> args) const {
    args.insert(args.begin(), QV_EXE);
    return RunProcess(args, Env());
  }
  // The first column of the first row `sql` gives on the hive file.
  std::string Sql(const std::string& sql) const {
    sqlite3* db = nullptr;
    std::string out = "?";
    if (sqlite3_open_v2((dir_ + "/registry/hkcu.sqlite").c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (rc == SQLITE_DONE) out = "";
      }
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
  }
};

// --- the harness --------------------------------------------------------------

int Trials() {
  const char* v = std::getenv("QV_KILL_TRIALS");
  return v ? std::max(1, std::atoi(v)) : 12;
}

unsigned Seed() {
  const char* v = std::getenv("QV_KILL_SEED");
  return v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10))
           : static_cast<unsigned>(Clock::now().time_since_epoch().count());
}

void RunKind(Kind& kind) {
  const std::string dir = MakeTempDir("kill");
  kind.Prepare(dir);
  if (::testing::Test::HasFatalFailure()) return;
  const Writer writer = kind.MakeWriter();

  // One run to its end: how long it takes, and what it leaves.
  kind.Reset();
  const auto begin = Clock::now();
  ASSERT_TRUE(Wait(Start(writer))) << kind.name() << ": the writer fails on its own";
  const double full = std::chrono::duration<double>(Clock::now() - begin).count();
  kind.Learn();
  const Verdict complete = kind.Judge();
  ASSERT_EQ(complete.state, State::kNew) << kind.name() << ": a complete run is not judged new "
                                         << complete.detail;

  const unsigned seed = Seed();
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> delay(0, full * 1.1);
  std::map<State, int> counts;
  int leftovers = 0;
  for (int trial = 0; trial < Trials(); ++trial) {
    kind.Reset();
    const double wait = delay(rng);
    const pid_t pid = Start(writer);
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    kill(pid, SIGKILL);
    Wait(pid);
    const Verdict v = kind.Judge();
    ++counts[v.state];
    EXPECT_NE(v.state, State::kBroken) << kind.name() << ", killed after " << wait << " s (seed "
                                       << seed << "): " << v.detail;
    // Temporary files a killed writer could not remove.
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.path().filename().string().ends_with(".tmp")) ++leftovers;
  }
  std::printf("[ kill     ] %-30s %3d trials (run %.2f s, seed %u): old %d, new %d, between %d, "
              "broken %d; temporary files left %d%s\n",
              kind.name().c_str(), Trials(), full, seed, counts[State::kOld], counts[State::kNew],
              counts[State::kBetween], counts[State::kBroken], leftovers, kind.Notes().c_str());
}

// The kinds of file, one test each so that they run in parallel under CTest.
template <class K>
void KillRepeatedly() {
  K kind;
  RunKind(kind);
}

TEST(KillTest, RegExport) { KillRepeatedly<RegExport>(); }
TEST(KillTest, SavFile) { KillRepeatedly<SavFile>(); }
TEST(KillTest, WordDocument) { KillRepeatedly<WordDocument>(); }
TEST(KillTest, HttpDownload) { KillRepeatedly<HttpDownload>(); }
TEST(KillTest, FtpDownload) { KillRepeatedly<FtpDownload>(); }
TEST(KillTest, ErrorLog) { KillRepeatedly<ErrorLog>(); }
TEST(KillTest, ReportLog) { KillRepeatedly<ReportLog>(); }
TEST(KillTest, RegistryHive) { KillRepeatedly<RegistryHive>(); }

}  // namespace
