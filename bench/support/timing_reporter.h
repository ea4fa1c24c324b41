// A console reporter that also keeps each benchmark's time, so that a
// benchmark's main() can print the ratios it was written to measure.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qvbench {

class TimingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }

  // The real time per iteration, in the benchmark's own unit, of the first
  // benchmark whose name starts with `prefix`; 0 when it did not run.
  double Time(const std::string& prefix) const {
    auto it = times_.lower_bound(prefix);
    return it != times_.end() && it->first.compare(0, prefix.size(), prefix) == 0 ? it->second
                                                                                    : 0;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace qvbench
