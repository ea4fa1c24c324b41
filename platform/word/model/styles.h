// Built-in styles, addressed by the automation style numbers.
//
// Each document holds its own StyleSheet, made from the built-in set that a
// new blank document starts with: Normal (Times New Roman 12 pt), Heading 1
// to Heading 9 (outline levels 0 to 8, so a table of contents can find
// them), TOC 1 to TOC 9, Header, Footer, List, List 2, List 3 and Title.
// Styles are stored fully resolved: every property of a style is known
// without walking its "based on" chain.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/format.h"

namespace word::model {

// Style numbers (the automation wdStyle constants).
inline constexpr int kStyleNormal = -1;
inline constexpr int kStyleHeading1 = -2;  // Heading n is -1 - n, n = 1..9
inline constexpr int kStyleHeading9 = -10;
inline constexpr int kStyleToc1 = -20;  // TOC n is -19 - n, n = 1..9
inline constexpr int kStyleToc9 = -28;
inline constexpr int kStyleHeader = -32;
inline constexpr int kStyleFooter = -33;
inline constexpr int kStyleList = -48;
inline constexpr int kStyleList2 = -51;
inline constexpr int kStyleList3 = -52;
inline constexpr int kStyleTitle = -63;

constexpr int HeadingStyle(int level) { return -1 - level; }
constexpr int TocStyle(int level) { return -19 - level; }

// Tab alignment and leader (the automation numbers).
inline constexpr int kTabLeft = 0;
inline constexpr int kTabCenter = 1;
inline constexpr int kTabRight = 2;
inline constexpr int kLeaderSpaces = 0;
inline constexpr int kLeaderDots = 1;
inline constexpr int kLeaderDashes = 2;
inline constexpr int kLeaderLines = 3;
inline constexpr int kLeaderHeavy = 4;
inline constexpr int kLeaderMiddleDot = 5;

struct TabStop {
  int alignment = kTabLeft;
  double position = 0;  // points from the left indent
  int leader = kLeaderSpaces;
  bool operator==(const TabStop&) const = default;
};

struct Style {
  int number = kStyleNormal;
  std::string id;          // the identifier in the file: "Heading1"
  std::string name;        // the stored name: "heading 1"
  std::string local_name;  // the name users see: "Heading 1"
  int based_on = 0;        // 0: none
  int next = kStyleNormal;
  int outline_level = -1;  // 0..8 for headings, -1 for body text

  ResolvedChar chars;
  int alignment = kAlignLeft;
  double space_before = 0, space_after = 0;
  bool keep_with_next = false, keep_together = false;
  double left_indent = 0, first_line_indent = 0;
  std::vector<TabStop> tabs;
};

class StyleSheet {
 public:
  // The styles of a new blank document.
  static StyleSheet Default();

  // The style with this number; nullptr when there is none.
  const Style* Find(int number) const;
  // The style with this name (user or stored name, ASCII case ignored).
  const Style* FindByName(std::string_view name) const;
  // The style with this number; Normal when there is none.
  const Style& Get(int number) const;
  Style* Mutable(int number);

  const std::vector<Style>& all() const { return styles_; }

 private:
  std::vector<Style> styles_;
};

}  // namespace word::model
