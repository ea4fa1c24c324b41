// The document: its main story, its sections (each with page setup, header
// and footer) and its styles.
//
// Sections divide the main story: a paragraph whose mark is a section break
// ends one, and the last section ends with the story. Section k (counting
// from 0) owns sections()[k]; there is always one more section than there
// are section breaks. A section's header and footer are either its own
// story or linked to the previous section's, as a new section's are; the
// first section always has its own.
#pragma once

#include <memory>
#include <vector>

#include "model/story.h"
#include "model/styles.h"

namespace word::model {

// How a section starts (the automation wdSectionStart numbers).
inline constexpr int kSectionContinuous = 0;
inline constexpr int kSectionNewColumn = 1;
inline constexpr int kSectionNewPage = 2;
inline constexpr int kSectionEvenPage = 3;
inline constexpr int kSectionOddPage = 4;

// Page size and margins in points; the blank document's are US Letter with
// 1-inch top and bottom and 1.25-inch side margins, header and footer half
// an inch from the edge.
struct PageSetup {
  double page_width = 612, page_height = 792;
  double top_margin = 72, bottom_margin = 72, left_margin = 90, right_margin = 90;
  double header_distance = 36, footer_distance = 36;
  bool operator==(const PageSetup&) const = default;

  // The text area between the margins.
  double text_width() const { return page_width - left_margin - right_margin; }
  double text_height() const { return page_height - top_margin - bottom_margin; }
};

struct HeaderFooter {
  bool linked = true;            // shows the previous section's
  std::shared_ptr<Story> story;  // own story; null while linked
};

struct Section {
  int start = kSectionNewPage;
  PageSetup page;
  HeaderFooter header, footer;
};

class Document {
 public:
  Document();

  Story& body() { return *body_; }
  const Story& body() const { return *body_; }
  const std::shared_ptr<Story>& body_ptr() const { return body_; }

  std::vector<Section>& sections() { return sections_; }
  const std::vector<Section>& sections() const { return sections_; }
  StyleSheet& styles() { return styles_; }
  const StyleSheet& styles() const { return styles_; }

  // The section holding paragraph `para` of the main story.
  size_t SectionOf(size_t para) const;
  // The first paragraph of section `k`.
  size_t SectionStart(size_t k) const;

  // Ends the section at `at` (a position of the main story) with a break:
  // the text behind `at` begins a new section that starts as `start` says,
  // with the page setup of the section it was split from and its header and
  // footer linked. Returns the start of the new section.
  Pos InsertSectionBreak(Pos at, int start, const CharFormat& mark);

  // Deletes from `a` to `b` in `story`, keeping the sections in step with
  // the section breaks removed from the main story: a removed break joins
  // two sections, and the joined one keeps the later one's properties, as
  // the break held the earlier one's.
  void Delete(Story& story, Pos a, Pos b, bool keep_first);

  // The story a section's header (or footer) shows: its own, or the one of
  // the nearest earlier section that has one.
  std::shared_ptr<Story> HeaderStory(size_t k, bool footer) const;
  // Gives section k a header (or footer) of its own, a copy of the one it
  // showed (linked false), or links it back, dropping its own (linked true).
  void SetLinked(size_t k, bool footer, bool linked);

 private:
  std::shared_ptr<Story> body_;
  std::vector<Section> sections_;
  StyleSheet styles_;
};

}  // namespace word::model
