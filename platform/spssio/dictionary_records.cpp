#include "spssio/dictionary_records.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "spssio/case_layout.h"

namespace spssio {

// Numbers are written in this machine's byte order, which the header's
// layout code and the integer info record give as little-endian.
static_assert(std::endian::native == std::endian::little, "big-endian machines need byte swapping");

namespace {

constexpr char kProduct[] = "@(#) SPSS DATA FILE Quorvel spssio for Linux";
constexpr int32_t kMeasureNominal = 1, kMeasureScale = 3;
constexpr int32_t kAlignLeft = 0, kAlignRight = 1;

// `text` cut or padded with `pad` to exactly `size` bytes.
void PutFixed(std::string* out, const std::string& text, size_t size, char pad = ' ') {
  std::string field = text.substr(0, size);
  field.resize(size, pad);
  out->append(field);
}

void PutHeader(std::string* out, const CaseLayout& layout, const std::string& id,
               Compression compression, std::time_t created) {
  out->append(compression == Compression::kZlib ? "$FL3" : "$FL2");
  PutFixed(out, kProduct, 60);
  PutInt32(out, 2);  // layout code; readers find the byte order from it
  PutInt32(out, static_cast<int32_t>(layout.elements()));
  PutInt32(out, compression == Compression::kZlib ? 2 : 1);
  PutInt32(out, 0);   // no weight variable
  PutInt32(out, -1);  // case count, patched at close
  PutDouble(out, 100.0);  // compression bias
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  localtime_r(&created, &tm);
  char date[16], time[16];
  std::snprintf(date, sizeof date, "%02d %s %02d", tm.tm_mday, kMonths[tm.tm_mon % 12],
                tm.tm_year % 100);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  PutFixed(out, date, 9);
  PutFixed(out, time, 8);
  PutFixed(out, id, 64);
  PutFixed(out, "", 3, '\0');
}

// One variable record (type 2): a numeric variable, a string segment, or
// (width -1) a continuation of a string.
void PutVariableRecord(std::string* out, int32_t width, const std::string& name,
                       const std::string& label, int32_t format) {
  PutInt32(out, 2);
  PutInt32(out, width);
  PutInt32(out, label.empty() ? 0 : 1);
  PutInt32(out, 0);  // no missing values
  PutInt32(out, format);
  PutInt32(out, format);  // write format
  PutFixed(out, name, 8);
  if (!label.empty()) {
    PutInt32(out, static_cast<int32_t>(label.size()));
    PutFixed(out, label, (label.size() + 3) / 4 * 4);
  }
}

void PutVariables(std::string* out, const Dictionary& dict, const CaseLayout& layout) {
  for (size_t i = 0; i < dict.size(); ++i) {
    const Variable& v = dict[i];
    const Placement& p = layout.at(i);
    const std::vector<int> segments = SegmentWidths(v.width);
    for (size_t k = 0; k < segments.size(); ++k) {
      const int seg = segments[k];
      // A very long string's segments show as A with their own widths.
      const int32_t format =
          segments.size() == 1 ? v.format.Packed() : PrintFormat{1, seg, 0}.Packed();
      PutVariableRecord(out, seg, k == 0 ? p.short_name : p.segment_names[k - 1],
                        k == 0 ? v.label : std::string(), format);
      for (int c = 8; c < seg; c += 8) PutVariableRecord(out, -1, "", "", 0);
    }
  }
}

// Value labels (types 3 and 4), one pair per labelled numeric variable.
void PutValueLabels(std::string* out, const Dictionary& dict, const CaseLayout& layout) {
  for (size_t i = 0; i < dict.size(); ++i) {
    const Variable& v = dict[i];
    if (v.value_labels.empty()) continue;
    PutInt32(out, 3);
    PutInt32(out, static_cast<int32_t>(v.value_labels.size()));
    for (const ValueLabel& vl : v.value_labels) {
      PutDouble(out, vl.value);
      out->push_back(static_cast<char>(vl.label.size()));
      PutFixed(out, vl.label, (vl.label.size() + 1 + 7) / 8 * 8 - 1);
    }
    PutInt32(out, 4);
    PutInt32(out, 1);
    PutInt32(out, static_cast<int32_t>(layout.at(i).offset / 8 + 1));  // dictionary index
  }
}

void PutExtension(std::string* out, int32_t subtype, int32_t size, int32_t count) {
  PutInt32(out, 7);
  PutInt32(out, subtype);
  PutInt32(out, size);
  PutInt32(out, count);
}

void PutTextExtension(std::string* out, int32_t subtype, const std::string& text) {
  PutExtension(out, subtype, 1, static_cast<int32_t>(text.size()));
  out->append(text);
}

void PutExtensions(std::string* out, const Dictionary& dict, const CaseLayout& layout) {
  // 7.3: machine integer info.
  PutExtension(out, 3, 4, 8);
  for (int32_t v : {0, 1, 0, -1, 1 /* IEEE 754 */, 1, 2 /* little-endian */, 65001 /* UTF-8 */})
    PutInt32(out, v);
  // 7.4: machine floating-point info: SYSMIS, HIGHEST, LOWEST.
  PutExtension(out, 4, 8, 3);
  PutDouble(out, -DBL_MAX);
  PutDouble(out, DBL_MAX);
  PutDouble(out, std::nextafter(-DBL_MAX, 0.0));
  // 7.11: display parameters (measure, width, alignment), one set per
  // segment.
  std::string display;
  int32_t sets = 0;
  for (const Variable& v : dict.variables()) {
    for (int seg : SegmentWidths(v.width)) {
      PutInt32(&display, v.width == 0 ? kMeasureScale : kMeasureNominal);
      PutInt32(&display, v.width == 0 ? v.format.width : std::min(seg, 32));
      PutInt32(&display, v.width == 0 ? kAlignRight : kAlignLeft);
      ++sets;
    }
  }
  PutExtension(out, 11, 4, sets * 3);
  out->append(display);
  // 7.13: long variable names.
  std::string names;
  for (size_t i = 0; i < dict.size(); ++i) {
    if (i) names.push_back('\t');
    names += layout.at(i).short_name + "=" + dict[i].name;
  }
  PutTextExtension(out, 13, names);
  // 7.14: very long strings, by the short name of their first segment.
  std::string lengths;
  for (size_t i = 0; i < dict.size(); ++i) {
    if (dict[i].width <= 255) continue;
    char width[16];
    std::snprintf(width, sizeof width, "%05d", dict[i].width);
    lengths += layout.at(i).short_name + "=" + width;
    lengths.push_back('\0');
    lengths.push_back('\t');
  }
  if (!lengths.empty()) PutTextExtension(out, 14, lengths);
  // 7.20: character encoding.
  PutTextExtension(out, 20, "UTF-8");
}

}  // namespace

void PutInt32(std::string* out, int32_t v) {
  char b[4];
  std::memcpy(b, &v, 4);
  out->append(b, 4);
}

void PutInt64(std::string* out, int64_t v) {
  char b[8];
  std::memcpy(b, &v, 8);
  out->append(b, 8);
}

void PutDouble(std::string* out, double v) {
  char b[8];
  std::memcpy(b, &v, 8);
  out->append(b, 8);
}

std::string DictionaryRecords(const Dictionary& dict, const CaseLayout& layout,
                              const std::string& id, Compression compression,
                              std::time_t created) {
  std::string out;
  PutHeader(&out, layout, id, compression, created);
  PutVariables(&out, dict, layout);
  PutValueLabels(&out, dict, layout);
  PutExtensions(&out, dict, layout);
  PutInt32(&out, 999);  // dictionary terminator
  PutInt32(&out, 0);
  return out;
}

}  // namespace spssio
