// The table of contents, written as the word processor writes one: a TOC
// field whose current result is one paragraph per entry, in the TOC style
// of the entry's level, each a link to a bookmark around its heading with
// a PAGEREF field for the heading's page.
#pragma once

#include <map>
#include <vector>

#include "docx/heading_bookmark.h"
#include "docx/sections.h"
#include "docx/story_context.h"
#include "docx/xml_writer.h"
#include "model/toc.h"

namespace word::docx {

// The document's table of contents and its entries, found once before the
// main text is written; nothing changes them afterwards.
class TableOfContents {
 public:
  explicit TableOfContents(const model::Document& doc);

  // Whether the document has a table of contents (listing anything or not).
  bool present() const { return present_; }

  // The bookmark of paragraph `paragraph` of the main story: one for each
  // heading the table lists, none for any other paragraph.
  HeadingBookmark BookmarkOf(size_t paragraph) const;

  // Writes the table that paragraph `p` holds, as described by `spec`: its
  // entries' paragraphs, or one paragraph saying there are none. `ends` is
  // the section that `p` ends, if any (the last entry's mark ends it);
  // `text_width` the width of the section's text, where right-aligned page
  // numbers stand.
  void Write(XmlWriter& w, const StoryContext& context, const model::Paragraph& p,
             const model::TocSpec& spec, const SectionEnd* ends, double text_width) const;

 private:
  bool present_ = false;
  std::vector<model::TocEntry> entries_;
  std::map<size_t, long> bookmark_of_;  // paragraph -> bookmark id
};

}  // namespace word::docx
