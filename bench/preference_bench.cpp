// PreferenceLoader.PortNumber, read and written through the registry store
// (a get is two registry reads: Protocol, then the port), beside the same
// two lookups in an in-memory map, the limit any store can reach.
// Goal: a property get under 10 microseconds.
#include <benchmark/benchmark.h>

#include "support/timing_reporter.h"
#include <stdlib.h>

#include <map>
#include <string>

#include "settings/preference_loader.h"

namespace {

void BM_PortNumberGet(benchmark::State& state) {
  qvhelper::PreferenceLoader p;
  p.put_Protocol("HTTP");
  p.put_PortNumber(8080);
  for (auto _ : state) benchmark::DoNotOptimize(p.get_PortNumber());
}
BENCHMARK(BM_PortNumberGet);

void BM_PortNumberLet(benchmark::State& state) {
  qvhelper::PreferenceLoader p;
  int32_t port = 1024;
  for (auto _ : state) p.put_PortNumber(port++);
}
BENCHMARK(BM_PortNumberLet)->Iterations(300);

// The same two lookups by name (case-insensitively stored keys), in memory.
void BM_MapGet(benchmark::State& state) {
  std::map<std::string, std::string> settings{{"webresponseprotocol", "HTTP"},
                                              {"httpwebresponseportnumber", "8080"}};
  for (auto _ : state) {
    const std::string& protocol = settings.at("webresponseprotocol");
    const char* name = protocol == "FTP" ? "ftpwebresponseportnumber" : "httpwebresponseportnumber";
    benchmark::DoNotOptimize(std::stoi(settings.at(name)));
  }
}
BENCHMARK(BM_MapGet);

}  // namespace

int main(int argc, char** argv) {
  // A registry of its own, in a temporary folder.
  char dir[] = "/tmp/qv-preference-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  setenv("QV_REGISTRY_DIR", dir, 1);
  setenv("XDG_DATA_HOME", dir, 1);
  benchmark::Initialize(&argc, argv);
  qvbench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double get = reporter.Time("BM_PortNumberGet"), let = reporter.Time("BM_PortNumberLet"),
               map = reporter.Time("BM_MapGet");
  if (get > 0 && map > 0)
    std::printf(
        "PortNumber get: %.2f us (%.0f per second), %.0fx the in-memory map (goal: < 10 us)\n"
        "PortNumber let: %.0f us (%.0f per second; each write is committed to disk)\n",
        get / 1000, 1e9 / get, get / map, let / 1000, 1e9 / let);
  benchmark::Shutdown();
}
