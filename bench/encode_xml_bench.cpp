// EncodeXMLGlyphs over 10 MB of mixed text against a plain copy of the same
// bytes, the limit any single pass can reach. Reports MB/s and the ratio.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "encoder/xml_helper.h"

namespace {

const std::string& MixedText() {
  static const std::string text = [] {
    // Mostly plain words, some reserved characters and accented letters,
    // some text from outside Latin-1.
    const std::string piece =
        "Respondent said: \"It's <fine> & fair\" - Zoë, Ærø, François; 東京 ok. ";
    std::string s;
    while (s.size() < 10 * 1024 * 1024) s += piece;
    return s;
  }();
  return text;
}

void BM_EncodeXMLGlyphs(benchmark::State& state) {
  qvxmlmed::XmlHelper h;
  const std::string& text = MixedText();
  for (auto _ : state) benchmark::DoNotOptimize(h.EncodeXMLGlyphs(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EncodeXMLGlyphs)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state) {
  const std::string& text = MixedText();
  for (auto _ : state) {
    std::string copy(text.size(), '\0');
    std::memcpy(copy.data(), text.data(), text.size());
    benchmark::DoNotOptimize(copy);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Reporter : benchmark::ConsoleReporter {
    double encode = 0, copy = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const Run& r : runs) {
        if (r.benchmark_name() == "BM_EncodeXMLGlyphs") encode = r.GetAdjustedRealTime();
        if (r.benchmark_name() == "BM_PlainCopy") copy = r.GetAdjustedRealTime();
      }
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.encode > 0) {
    const double mb = static_cast<double>(MixedText().size()) / 1e6;
    std::printf("EncodeXMLGlyphs: %.0f MB/s, plain copy: %.0f MB/s, ratio %.2f\n",
                mb / (reporter.encode / 1e3), mb / (reporter.copy / 1e3),
                reporter.copy / reporter.encode);
  }
  benchmark::Shutdown();
}
