// The fixed names and the units of the word-processing file format: the
// namespaces its parts declare, the bases of its relationship types and
// content types, and its lengths (twentieths of a point, English Metric
// Units).
#pragma once

#include <cmath>

namespace word::docx {

inline constexpr const char* kNsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr const char* kNsR =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kNsWp =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr const char* kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr const char* kNsPic = "http://schemas.openxmlformats.org/drawingml/2006/picture";

// A relationship type is this base and a short name ("styles", "image").
inline constexpr const char* kRelBase =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// A word-processing part's content type is this base, a short name and
// "+xml" ("styles+xml").
inline constexpr const char* kPartBase =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// Points as twips (1/20 pt), the unit of most lengths in the main parts.
inline long Twips(double points) { return std::lround(points * 20); }
// Points as English Metric Units (1/12700 pt), the unit of drawings.
inline long Emu(double points) { return std::lround(points * 12700); }

}  // namespace word::docx
