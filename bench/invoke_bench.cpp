// Late-bound Invoke of a two-string method against the early-bound virtual
// call of the same member. Goal: late bound within 10x of early bound and
// under 1 microsecond per call.
#include <benchmark/benchmark.h>

#include "support/timing_reporter.h"

#include <memory>

#include "encoder/xml_helper.h"
#include "qv/dispatch.h"

namespace {

void BM_EarlyBound(benchmark::State& state) {
  std::shared_ptr<qvxmlmed::_qvxmlhelper> h = std::make_shared<qvxmlmed::XmlHelper>();
  const std::string name = "NAME", value = "Zoë";
  for (auto _ : state) benchmark::DoNotOptimize(h->EncodeXMLElement(name, value));
}
BENCHMARK(BM_EarlyBound);

void BM_LateBound(benchmark::State& state) {
  auto h = std::make_shared<qvxmlmed::XmlHelper>();
  std::vector<qv::Variant> args{qv::Variant("NAME"), qv::Variant("Zoë")};
  for (auto _ : state)
    benchmark::DoNotOptimize(qv::Invoke(*h, "EncodeXMLElement", qv::kMethod, args));
}
BENCHMARK(BM_LateBound);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  qvbench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double early = reporter.Time("BM_EarlyBound"), late = reporter.Time("BM_LateBound");
  if (early > 0)
    std::printf("late bound: %.0f ns per call, %.2fx early bound (goal: < 1000 ns, < 10x)\n", late,
                late / early);
  benchmark::Shutdown();
}
