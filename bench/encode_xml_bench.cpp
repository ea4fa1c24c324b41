// EncodeXMLGlyphs over 10 MB of mixed text against a plain copy of the same
// bytes, the limit any single pass can reach. Reports MB/s and the ratio.
#include <benchmark/benchmark.h>

#include "support/timing_reporter.h"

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
  qvbench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double encode = reporter.Time("BM_EncodeXMLGlyphs"), copy = reporter.Time("BM_PlainCopy");
  if (encode > 0) {
    const double mb = static_cast<double>(MixedText().size()) / 1e6;  // times are in ms
    std::printf("EncodeXMLGlyphs: %.0f MB/s, plain copy: %.0f MB/s, ratio %.2f\n",
                mb / (encode / 1e3), mb / (copy / 1e3), copy / encode);
  }
  benchmark::Shutdown();
}
