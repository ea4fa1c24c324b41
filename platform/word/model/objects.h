// Inline objects: what stands in the text as one character besides letters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace word::model {

// Field types (the automation wdField numbers) that the engine computes.
inline constexpr int kFieldEmpty = -1;  // a field with the code as given
inline constexpr int kFieldNumPages = 26;
inline constexpr int kFieldDate = 31;
inline constexpr int kFieldTime = 32;
inline constexpr int kFieldPage = 33;

struct Field {
  int type = kFieldEmpty;
  std::string code;    // " DATE ", " PAGE "
  std::string result;  // the text shown until the field is updated
};

// An embedded picture, stored with the file's own bytes.
struct Picture {
  std::string format;  // "png", "jpeg", "gif", "bmp": extension and media type
  std::shared_ptr<const std::string> data;
  int pixel_width = 0, pixel_height = 0;
  double width = 0, height = 0;  // points, as shown
  std::string file_name;         // the name it came from, without folder
};

// Table-of-contents formats (the automation wdTOC numbers).
inline constexpr int kTocTemplate = 0;
inline constexpr int kTocClassic = 1;
inline constexpr int kTocDistinctive = 2;
inline constexpr int kTocFancy = 3;
inline constexpr int kTocModern = 4;
inline constexpr int kTocFormal = 5;
inline constexpr int kTocSimple = 6;

// What a table of contents lists and how; it is kept as one object in the
// text and written out, with its entries, when the document is saved.
struct TocSpec {
  bool use_heading_styles = true;
  int upper_level = 1, lower_level = 9;
  bool use_fields = false;
  bool right_align_page_numbers = true;
  bool include_page_numbers = true;
  std::vector<std::pair<std::string, int>> added_styles;  // style name, level
  bool use_hyperlinks = true;
  bool hide_page_numbers_in_web = true;
  bool use_outline_levels = true;
  int tab_leader = 1;  // dots
  int format = kTocTemplate;
};

struct InlineObject {
  std::variant<Field, Picture, std::shared_ptr<TocSpec>> value;

  const Field* field() const { return std::get_if<Field>(&value); }
  const Picture* picture() const { return std::get_if<Picture>(&value); }
  TocSpec* toc() const {
    auto* p = std::get_if<std::shared_ptr<TocSpec>>(&value);
    return p ? p->get() : nullptr;
  }
};

}  // namespace word::model
