// The kiosk's cost per key press.
//
// In memory: a press on qvwinmed's in-memory keyboard through the kiosk's
// hook and handler, beside the same press with no hook installed, over a
// mix of keys that takes every path of the key rules (letters and digits
// with two key-state queries, Esc with Ctrl held, Alt+Tab swallowed with two
// beeps, Windows-key shortcuts).
//
// On X11 (Xvfb): the time from an XTest press to its arrival in a focused
// window, with a kiosk holding the keyboard and without one, medians over
// 1,000 keys. Goal: under 1 ms added at the median.
//
// Usage: kiosk_bench [KEYS]   (KEYS for the X11 part, default 1000)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kiosk/kiosk.h"
#include "qv/component.h"
#include "qvwinmed/memory_keyboard.h"
#include "shell/memory_desktop.h"
#include "testing/x11_session.h"
#include "support/measure.h"
#include "support/timing_reporter.h"

namespace {

struct Press {
  int32_t vk;
  bool alt;
  int32_t held;  // a key down at that moment, or 0
};

// Every path of the key rules, letters and digits weighted as in typing.
const std::vector<Press>& Mix() {
  static const std::vector<Press> mix = [] {
    std::vector<Press> m;
    for (int32_t c = 'A'; c <= 'Z'; ++c) m.push_back({c, false, 0});
    for (int32_t c = '0'; c <= '9'; ++c) m.push_back({c, false, 0});
    m.push_back({qvhelper::kVkTab, true, 0});                           // Alt+Tab
    m.push_back({qvhelper::kVkEscape, false, qvhelper::kVkLeftControl});  // Ctrl+Esc
    m.push_back({qvhelper::kVkEscape, false, 0});
    m.push_back({'D', false, qvhelper::kVkLeftWindows});  // Windows+D
    m.push_back({'F', true, 164});                         // Alt+F
    return m;
  }();
  return mix;
}

void PressMix(benchmark::State& state, bool with_kiosk) {
  setenv("QV_DESKTOP", "memory", 1);
  auto keyboard = qv::CreateObject<qvwinmed::_MemoryKeyboard>("qvwinmed.MemoryKeyboard");
  std::unique_ptr<qvhelper::Kiosk> kiosk;
  if (with_kiosk) kiosk = std::make_unique<qvhelper::Kiosk>();
  const std::vector<Press>& mix = Mix();
  size_t i = 0;
  for (auto _ : state) {
    const Press& p = mix[i++ % mix.size()];
    if (p.held) shell::memory::SetKeyDown(p.held, true);
    benchmark::DoNotOptimize(keyboard->PressKey(p.vk, 0, qv::False, qv::ToBool(p.alt), qv::False));
    if (p.held) shell::memory::SetKeyDown(p.held, false);
    if ((i & 0xFFF) == 0) {
      state.PauseTiming();
      keyboard->Reset();  // the keyboard's record of presses
      shell::memory::Reset();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_PressWithoutHook(benchmark::State& state) { PressMix(state, false); }
BENCHMARK(BM_PressWithoutHook);

void BM_PressThroughKiosk(benchmark::State& state) { PressMix(state, true); }
BENCHMARK(BM_PressThroughKiosk);

using qvbench::Median;
using qvbench::Percentile;

// Microseconds from each XTest press to the window's receipt of it.
std::vector<double> PressLatencies(testing_support::XTestKeyboard& keyboard,
                                   testing_support::KeyRecorderWindow& window, int keys) {
  // Letters, digits and punctuation the kiosk lets through.
  static const char* const kKeys[] = {"a", "q", "z", "m", "5", "0", "F7", "comma", "space", "Return"};
  std::vector<double> out;
  out.reserve(static_cast<size_t>(keys));
  for (int i = 0; i < keys; ++i) {
    const std::string key = kKeys[i % (sizeof kKeys / sizeof kKeys[0])];
    qvbench::Stopwatch clock;
    keyboard.Press(key);
    window.WaitFor("+" + key);
    out.push_back(clock.Seconds() * 1e6);
    keyboard.Release(key);
    window.WaitFor("-" + key);
  }
  return out;
}

void MeasureX11(int keys) {
  std::unique_ptr<testing_support::XvfbServer> server;
  try {
    server = testing_support::XvfbServer::Start();
  } catch (const std::exception& e) {
    std::printf("X11 latency: not measured (%s)\n", e.what());
    return;
  }
  setenv("DISPLAY", server->display().c_str(), 1);
  unsetenv("QV_DESKTOP");
  testing_support::KeyRecorderWindow window(server->display());
  testing_support::XTestKeyboard keyboard(server->display());
  PressLatencies(keyboard, window, 50);  // warm up both ends
  const std::vector<double> plain = PressLatencies(keyboard, window, keys);
  std::vector<double> locked;
  {
    qvhelper::Kiosk kiosk;
    PressLatencies(keyboard, window, 50);
    locked = PressLatencies(keyboard, window, keys);
  }
  const double plain_median = Median(plain), locked_median = Median(locked);
  std::printf("X11 press to window, %d keys: without kiosk median %.0f us (p90 %.0f), "
              "with kiosk median %.0f us (p90 %.0f)\n",
              keys, plain_median, Percentile(plain, 0.9), locked_median, Percentile(locked, 0.9));
  std::printf("added by the kiosk at the median: %.0f us, %.2fx (goal: < 1000 us)\n",
              locked_median - plain_median, plain_median > 0 ? locked_median / plain_median : 0);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const int keys = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  qvbench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double bare = reporter.Time("BM_PressWithoutHook"), kiosk = reporter.Time("BM_PressThroughKiosk");
  if (bare > 0)
    std::printf("in memory: %.0f ns per key through the kiosk's hook and handler, "
                "%.0f ns more than without a hook (%.1fx)\n",
                kiosk, kiosk - bare, kiosk / bare);
  MeasureX11(keys);
  benchmark::Shutdown();
}
