// The page model: lays the main text out on its sections' pages and finds
// the page each paragraph starts on, so that a table of contents and page
// references can be stored with the numbers a reader will see.
//
// It follows the layout rules of LibreOffice, which shows stored page
// numbers as they are (Word recomputes them when it opens the document):
// lines are broken at the break opportunities of Unicode line breaking and
// measured with the document's fonts (or their metric-compatible stand-ins)
// through HarfBuzz, in the whole dots LibreOffice's reference device
// measures glyphs in, italic text keeping a twelfth of its line's height
// free at the line's end; a line is as high as its tallest font or picture; the
// space between two paragraphs is the larger of the first one's space
// after and the second one's space before; the space before a paragraph
// counts at the top of a page only when a break (page, section, or the
// start of the document) began that page; a box adds its distances and
// line widths (and a shadow its width below) unless the previous paragraph
// has the same box. Paragraphs go onto pages the way LibreOffice's layout
// proceeds (page_flow.h): from the pages it first deals them out on by
// count while it loads, moving each back, on or apart as its layout does,
// so that chains of paragraphs kept with the next move or stay cut as
// they do there. Widow and orphan control is off (the styles say so).
#pragma once

#include <string>
#include <vector>

#include "layout/fonts.h"
#include "model/document.h"

namespace word::layout {

struct PageMap {
  // For each paragraph of the main story: the page (from 1) of its first
  // line, and of its first visible text (after leading breaks).
  std::vector<int> first_page;
  std::vector<int> text_page;
  int pages = 1;
  // For the table of contents: the page numbers its entries show, in the
  // order of CollectTocEntries.
  std::vector<int> toc_pages;
  // The first paragraph from which the model cannot vouch for the pages
  // (-1: none), and why: a font that is not installed (nor a stand-in for
  // it) or a character no installed font has. A header or footer counts
  // from the first paragraph.
  int unsure_paragraph = -1;
  std::string unsure_why;
};

// Lays out `doc`. The table of contents (if any) is laid out with the page
// numbers of the previous pass until they no longer change.
PageMap Paginate(const model::Document& doc, FontCatalog& fonts);

}  // namespace word::layout
