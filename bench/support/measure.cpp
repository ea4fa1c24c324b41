#include "support/measure.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace qvbench {

namespace {

Run Wait(pid_t pid, const Stopwatch& clock) {
  int status = 0;
  rusage usage{};
  Run run;
  const bool waited = wait4(pid, &status, 0, &usage) == pid;
  run.seconds = clock.Seconds();
  run.peak_kb = usage.ru_maxrss;
  run.exit_code = waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

double Runs::MedianSeconds() const {
  if (runs.empty()) return 0;
  std::vector<double> s;
  for (const Run& r : runs) s.push_back(r.seconds);
  std::sort(s.begin(), s.end());
  const size_t n = s.size();
  return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

double Runs::BestSeconds() const {
  double best = 0;
  for (const Run& r : runs) best = best == 0 ? r.seconds : std::min(best, r.seconds);
  return best;
}

long Runs::PeakKb() const {
  long peak = 0;
  for (const Run& r : runs) peak = std::max(peak, r.peak_kb);
  return peak;
}

bool Runs::ok() const {
  return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.ok(); });
}

Run RunCommand(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& stdout_file) {
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!env.count(entry.substr(0, entry.find('=')))) env_strings.push_back(entry);
  }
  for (const auto& [name, value] : env) env_strings.push_back(name + "=" + value);
  std::vector<char*> envp, args;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> copy = argv;
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, stdout_file.empty() ? "/dev/null" : stdout_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Stopwatch clock;
  pid_t pid;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return Run{0, 0, -1};
  return Wait(pid, clock);
}

Run RunForked(const std::function<bool()>& body) {
  std::fflush(nullptr);
  Stopwatch clock;
  const pid_t pid = fork();
  if (pid == 0) std::_Exit(body() ? 0 : 1);
  if (pid < 0) return Run{0, 0, -1};
  return Wait(pid, clock);
}

Runs Repeat(int count, const std::function<Run()>& one) {
  Runs r;
  for (int i = 0; i < count; ++i) r.runs.push_back(one());
  return r;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

long PeakKbOfThisProcess() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

std::string Ratio(double base_seconds, double our_seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2fx", our_seconds > 0 ? base_seconds / our_seconds : 0.0);
  return buf;
}

void Check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "benchmark step failed: %s\n", what.c_str());
  std::exit(1);
}

std::string LoadAverages() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  if (!(in >> one >> five >> fifteen)) return "unknown";
  return one + " " + five + " " + fifteen;
}

}  // namespace qvbench
