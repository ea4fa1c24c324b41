// Timing and peak memory for every benchmark: one way to run a command or a
// piece of our code and learn how long it took and how much memory it held
// at most, so that figures of different benchmarks mean the same.
//
// A run in a child process (a program a user would use instead, or our code
// under fork) reports that child's own peak; repeated runs give the median
// and the best, so that one disturbed run on a busy machine does not decide.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qvbench {

// Seconds since construction (or the last Restart).
class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  void Restart() { start_ = std::chrono::steady_clock::now(); }
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// One run: its wall time and the peak resident memory of the process that
// ran it.
struct Run {
  double seconds = 0;
  long peak_kb = 0;
  int exit_code = 0;  // the child's exit status; -1 when it did not exit normally
  bool ok() const { return exit_code == 0; }
};

// Several runs of the same thing.
struct Runs {
  std::vector<Run> runs;
  double MedianSeconds() const;
  double BestSeconds() const;
  long PeakKb() const;  // the largest peak of any run
  bool ok() const;      // every run succeeded
};

// Runs `argv` (argv[0] looked up on PATH) with `env` added to the
// environment (replacing variables of the same name), standard input from
// and standard output to /dev/null unless `stdout_file` names a file;
// waits and measures it.
Run RunCommand(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
               const std::string& stdout_file = "");

// Runs `body` in a forked child, so its peak memory is its own; the child
// exits 0 when `body` returns true.
Run RunForked(const std::function<bool()>& body);

// `count` runs of `one`.
Runs Repeat(int count, const std::function<Run()>& one);

// The value below which a fraction `p` (0..1) of `values` lies (nearest
// rank); Median is Percentile(values, 0.5). 0 for no values.
double Percentile(std::vector<double> values, double p);
inline double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }

// Peak resident memory of this process so far, in KB.
long PeakKbOfThisProcess();

// The machine's load averages over 1, 5 and 15 minutes ("0.52 0.58 0.59"),
// printed beside figures that other work on the machine may have moved.
std::string LoadAverages();

// "1.84x"-style ratio of `base` to `ours` (how many times faster ours is).
std::string Ratio(double base_seconds, double our_seconds);

// Stops the benchmark with a message when `ok` is false.
void Check(bool ok, const std::string& what);

}  // namespace qvbench
