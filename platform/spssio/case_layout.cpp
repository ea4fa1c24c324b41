#include "spssio/case_layout.h"

#include <cfloat>
#include <cstring>

#include "spssio/short_names.h"

namespace spssio {

namespace {

constexpr int kSegmentWidth = 255;  // bytes of a segment but the last
constexpr int kSegmentStride = 252;  // width each segment accounts for

uint64_t SysmisBits() {
  const double sysmis = -DBL_MAX;
  uint64_t bits;
  std::memcpy(&bits, &sysmis, sizeof bits);
  return bits;
}

size_t Elements(int width) { return width == 0 ? 1 : (static_cast<size_t>(width) + 7) / 8; }

}  // namespace

const uint64_t kSysmisBits = SysmisBits();

std::vector<int> SegmentWidths(int width) {
  if (width <= kSegmentWidth) return {width};
  const int n = (width + kSegmentStride - 1) / kSegmentStride;
  std::vector<int> widths(static_cast<size_t>(n), kSegmentWidth);
  widths.back() = width - (n - 1) * kSegmentStride;
  return widths;
}

CaseLayout::CaseLayout(const Dictionary& dict) {
  ShortNames names = AssignShortNames(dict);
  vars_.resize(dict.size());
  size_t offset = 0;
  for (size_t i = 0; i < dict.size(); ++i) {
    Placement& p = vars_[i];
    p.offset = offset;
    p.short_name = std::move(names.variables[i]);
    p.segment_names = std::move(names.segments[i]);
    const int width = dict[i].width;
    size_t left = static_cast<size_t>(width);
    for (int seg : SegmentWidths(width)) {
      const size_t n = Elements(seg);
      if (width > 0) {
        const size_t capacity = std::min(left, static_cast<size_t>(seg));
        p.pieces.push_back({offset, capacity});
        left -= capacity;
      }
      is_string_.insert(is_string_.end(), n, width > 0 ? 1 : 0);
      offset += n * 8;
    }
  }
  blank_.resize(offset);
  for (size_t e = 0; e < is_string_.size(); ++e) {
    if (is_string_[e]) {
      std::memset(&blank_[e * 8], ' ', 8);
    } else {
      std::memcpy(&blank_[e * 8], &kSysmisBits, 8);
    }
  }
}

}  // namespace spssio
