// Header and footer parts ("word/header1.xml", "word/footer1.xml").
//
// A section that has a header (or footer) story of its own gets a part for
// it; a section whose header is linked to the previous section's refers to
// no part and so shows the previous one. While every header (or footer) of
// the document is empty there are no header (or footer) parts at all, so
// that a document without them has no empty header area.
#pragma once

#include <string>
#include <vector>

#include "docx/story_context.h"
#include "model/document.h"

namespace word::docx {

enum class HeaderFooterKind { kHeader, kFooter };

// Both kinds, in the order their parts are written and referenced.
inline constexpr HeaderFooterKind kHeaderFooterKinds[] = {HeaderFooterKind::kHeader,
                                                          HeaderFooterKind::kFooter};

// "header" or "footer": the stem of the part's name, of its relationship
// type and of its content type.
const char* KindName(HeaderFooterKind kind);

// The relationship ids of the header and footer parts one section refers
// to; empty when it refers to none.
struct HeaderFooterIds {
  std::string header, footer;

  std::string& operator[](HeaderFooterKind kind) {
    return kind == HeaderFooterKind::kHeader ? header : footer;
  }
  const std::string& operator[](HeaderFooterKind kind) const {
    return kind == HeaderFooterKind::kHeader ? header : footer;
  }
};

// Writes the header and footer parts of the document's sections into
// `context.parts` (headers first, numbered from 1 per kind in section
// order) and returns, for each section, the ids it refers to.
std::vector<HeaderFooterIds> WriteHeadersAndFooters(StoryContext& context);

}  // namespace word::docx
