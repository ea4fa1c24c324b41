// The entries of a table of contents: which paragraphs it lists, at which
// level, with which text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/objects.h"

namespace word::model {

struct TocEntry {
  size_t paragraph = 0;  // in the main story
  int level = 1;         // 1..9
  std::u32string text;   // breaks and objects removed, tabs as spaces
};

// The paragraphs of the main story that `spec` lists, in order: those in a
// heading style of a level from upper to lower (with heading styles), or
// in one of the added styles at its level; paragraphs without visible text
// are left out, as are the table's own entries.
std::vector<TocEntry> CollectTocEntries(const Document& doc, const TocSpec& spec);

// The bookmark a table of contents links to for the heading in paragraph
// `paragraph`.
std::string TocBookmarkName(size_t paragraph);

// The table of contents that paragraph `p` holds, if any.
const TocSpec* TocOf(const Paragraph& p);

// The document's table of contents (it has one at most); null when none.
std::shared_ptr<TocSpec> FindToc(const Document& doc);

}  // namespace word::model
