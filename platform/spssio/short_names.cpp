#include "spssio/short_names.h"

#include <unordered_set>

#include "spssio/case_layout.h"

namespace spssio {

namespace {

constexpr size_t kShortBytes = 8;

bool IsAscii(const std::string& s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return s;
}

class Namer {
 public:
  bool Take(const std::string& name) { return used_.insert(name).second; }

  // `base` with `suffix`, cut so that both fit, or with _1, _2, ... when
  // that is taken. `base` is ASCII and starts with a letter or "@".
  std::string Unique(const std::string& base, const std::string& suffix) {
    std::string name = Fit(base, suffix);
    for (int n = 1; !Take(name); ++n) name = Fit(base, "_" + std::to_string(n));
    return name;
  }

 private:
  static std::string Fit(const std::string& base, const std::string& suffix) {
    std::string name = base.substr(0, kShortBytes - suffix.size()) + suffix;
    // A name ending in "." is not one a reader accepts.
    if (name.back() == '.') name.back() = '_';
    return name;
  }

  std::unordered_set<std::string> used_;
};

}  // namespace

ShortNames AssignShortNames(const Dictionary& dict) {
  ShortNames out;
  out.variables.resize(dict.size());
  out.segments.resize(dict.size());
  Namer namer;
  // First the names that fit whole, so none of them is taken by a cut one.
  std::vector<bool> done(dict.size(), false);
  for (size_t i = 0; i < dict.size(); ++i) {
    const std::string& name = dict[i].name;
    if (name.size() <= kShortBytes && IsAscii(name) && namer.Take(Upper(name))) {
      out.variables[i] = Upper(name);
      done[i] = true;
    }
  }
  int numbered = 0;
  for (size_t i = 0; i < dict.size(); ++i) {
    if (done[i]) continue;
    const std::string& name = dict[i].name;
    out.variables[i] = IsAscii(name) ? namer.Unique(Upper(name), "")
                                     : namer.Unique("V", std::to_string(++numbered));
  }
  for (size_t i = 0; i < dict.size(); ++i) {
    const size_t n = SegmentWidths(dict[i].width).size();
    for (size_t k = 1; k < n; ++k) {
      out.segments[i].push_back(namer.Unique(out.variables[i], std::to_string(k)));
    }
  }
  return out;
}

}  // namespace spssio
