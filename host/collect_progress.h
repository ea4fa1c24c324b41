// How qv collect shows a run while it goes.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "collect.h"

namespace qvhost {

class ProgressDisplay final : public CollectObserver {
 public:
  enum class Mode {
    kBar,    // one line redrawn in place: files, bytes, rate, time left
    kLines,  // a line per file, for logs and pipes
    kQuiet,  // failures only
  };
  // kQuiet when asked, kBar when `out` is a terminal, else kLines.
  static Mode ModeFor(bool quiet, std::FILE* out);

  explicit ProgressDisplay(Mode mode, std::FILE* out = stderr);

  void Listed(int files, int64_t bytes) override;
  void Fetched(const ResponseFile& file) override;
  void Failed(const ResponseFile& file, const std::string& why) override;
  void Note(const std::string& text) override;
  // Draws the bar a last time and ends its line.
  void Finish();

 private:
  void Draw(bool now);
  std::string BarLine(int width) const;
  void ClearBar();

  Mode mode_;
  std::FILE* out_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point drawn_{};
  int total_ = 0, done_ = 0, failed_ = 0;
  int64_t total_bytes_ = 0, done_bytes_ = 0;
  bool bar_shown_ = false;
};

// A name as it may be printed: control characters (a listing may carry
// terminal escapes) become '?'.
std::string Printable(std::string_view text);

// "980 B", "12.3 KB", "4.5 MB", "1.2 GB".
std::string HumanBytes(int64_t bytes);

}  // namespace qvhost
