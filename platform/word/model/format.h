// Character and paragraph formatting as the document model stores it.
//
// Every property is optional: an unset property comes from the paragraph's
// style (direct formatting over style formatting, as in a word processor).
// Units are points; underline and alignment use the automation numbers.
#pragma once

#include <optional>
#include <string>

namespace word::model {

// Underline kinds (the automation numbers).
inline constexpr int kUnderlineNone = 0;
inline constexpr int kUnderlineSingle = 1;
inline constexpr int kUnderlineWords = 2;
inline constexpr int kUnderlineDouble = 3;
inline constexpr int kUnderlineDotted = 4;
inline constexpr int kUnderlineThick = 6;
inline constexpr int kUnderlineDash = 7;
inline constexpr int kUnderlineDotDash = 9;
inline constexpr int kUnderlineDotDotDash = 10;
inline constexpr int kUnderlineWavy = 11;

// Paragraph alignment (the automation numbers).
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignCenter = 1;
inline constexpr int kAlignRight = 2;
inline constexpr int kAlignJustify = 3;

struct CharFormat {
  std::optional<std::string> font;
  std::optional<double> size;  // points, in steps of 0.5
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<int> underline;
  std::optional<bool> no_proof;

  bool operator==(const CharFormat&) const = default;
};

// A box around the paragraph: the four sides share one single line, 1/2 pt
// wide. The distances between text and line are kept even while the box is
// off, as a word processor keeps them.
struct Borders {
  bool enabled = false;
  double top = 1, left = 4, bottom = 1, right = 4;  // points from the text
  bool shadow = false;

  bool operator==(const Borders&) const = default;
};

struct ParaFormat {
  std::optional<int> alignment;
  std::optional<double> space_before;  // points
  std::optional<double> space_after;
  std::optional<bool> keep_with_next;
  std::optional<bool> keep_together;
  std::optional<bool> page_break_before;
  std::optional<double> left_indent;        // points
  std::optional<double> first_line_indent;  // points; negative: hanging
  Borders borders;
  std::optional<int> shading_texture;  // automation texture number (model/shading.h)

  bool operator==(const ParaFormat&) const = default;
};

// Character properties with every value known: what a paragraph's style
// gives, with direct formatting laid over it.
struct ResolvedChar {
  std::string font;
  double size = 12;
  bool bold = false;
  bool italic = false;
  int underline = kUnderlineNone;
  bool no_proof = false;
};

ResolvedChar Resolve(const ResolvedChar& base, const CharFormat& direct);

}  // namespace word::model
