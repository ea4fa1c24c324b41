#include "collect_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace qvhost {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

int TerminalWidth(std::FILE* out) {
  winsize ws{};
  if (ioctl(fileno(out), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

std::string Clock(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

std::string HumanBytes(int64_t bytes) {
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
  if (bytes < 1000) return std::to_string(bytes) + " B";
  double v = static_cast<double>(bytes) / 1000;
  int unit = 0;
  while (v >= 1000 && unit < 3) {
    v /= 1000;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, v < 10 ? "%.1f %s" : "%.0f %s", v, kUnits[unit]);
  return text;
}

ProgressDisplay::Mode ProgressDisplay::ModeFor(bool quiet, std::FILE* out) {
  if (quiet) return Mode::kQuiet;
  return isatty(fileno(out)) ? Mode::kBar : Mode::kLines;
}

ProgressDisplay::ProgressDisplay(Mode mode, std::FILE* out) : mode_(mode), out_(out) {}

void ProgressDisplay::Listed(int files, int64_t bytes) {
  total_ = files;
  total_bytes_ = bytes;
  start_ = std::chrono::steady_clock::now();
  if (mode_ == Mode::kLines)
    std::fprintf(out_, "%d response file%s (%s) to collect\n", files, files == 1 ? "" : "s",
                 HumanBytes(bytes).c_str());
  Draw(true);
}

void ProgressDisplay::Fetched(const ResponseFile& file) {
  ++done_;
  done_bytes_ += std::max<int64_t>(file.size, 0);
  if (mode_ == Mode::kLines) {
    std::fprintf(out_, "fetched %d/%d %s", done_, total_, Printable(file.name).c_str());
    if (file.size >= 0) std::fprintf(out_, " (%lld bytes)", static_cast<long long>(file.size));
    std::fprintf(out_, "\n");
  }
  Draw(done_ == total_);
}

void ProgressDisplay::Failed(const ResponseFile& file, const std::string& why) {
  ++done_;
  ++failed_;
  ClearBar();
  if (mode_ == Mode::kLines)
    std::fprintf(out_, "FAILED  %d/%d %s: %s\n", done_, total_, Printable(file.name).c_str(), why.c_str());
  else
    std::fprintf(out_, "qv collect: %s: %s\n", Printable(file.name).c_str(), why.c_str());
  Draw(true);
}

void ProgressDisplay::Note(const std::string& text) {
  if (mode_ == Mode::kQuiet) return;
  ClearBar();
  std::fprintf(out_, "qv collect: %s\n", text.c_str());
  Draw(true);
}

void ProgressDisplay::Finish() {
  if (mode_ != Mode::kBar || !bar_shown_) return;
  Draw(true);
  std::fprintf(out_, "\n");
  bar_shown_ = false;
}

void ProgressDisplay::ClearBar() {
  if (bar_shown_) std::fprintf(out_, "\r\033[K");
  bar_shown_ = false;
}

void ProgressDisplay::Draw(bool now) {
  if (mode_ != Mode::kBar) return;
  const auto t = std::chrono::steady_clock::now();
  if (!now && bar_shown_ && t - drawn_ < kRedrawEvery) return;
  drawn_ = t;
  std::fprintf(out_, "\r%s\033[K", BarLine(TerminalWidth(out_) - 1).c_str());
  std::fflush(out_);
  bar_shown_ = true;
}

std::string ProgressDisplay::BarLine(int width) const {
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::string text = std::to_string(done_) + "/" + std::to_string(total_) + " files";
  if (failed_) text += " (" + std::to_string(failed_) + " failed)";
  text += "  " + HumanBytes(done_bytes_);
  if (total_bytes_ > 0) text += " of " + HumanBytes(total_bytes_);
  if (elapsed > 0.5) {
    text += "  " + HumanBytes(static_cast<int64_t>(static_cast<double>(done_bytes_) / elapsed)) + "/s";
    // Time left from the bytes when the listing gave sizes, else the files.
    double fraction = 0;
    if (total_bytes_ > 0)
      fraction = static_cast<double>(done_bytes_) / static_cast<double>(total_bytes_);
    else if (total_ > 0)
      fraction = static_cast<double>(done_) / total_;
    if (done_ == total_)
      text += "  " + Clock(elapsed);
    else if (fraction > 0)
      text += "  " + Clock(elapsed / fraction - elapsed) + " left";
  }
  // A bar of fixed width, so that the line does not jump as its text grows;
  // none on a narrow terminal.
  constexpr int bar = 20;
  if (width - static_cast<int>(text.size()) < bar + 3)
    return text.substr(0, static_cast<size_t>(std::max(width, 0)));
  const int filled = total_ > 0 ? done_ * bar / total_ : bar;
  return "[" + std::string(static_cast<size_t>(filled), '#') +
         std::string(static_cast<size_t>(bar - filled), '.') + "] " + text;
}

}  // namespace qvhost
