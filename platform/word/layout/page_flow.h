// Page flow: puts paragraphs whose line heights are known onto pages the
// way LibreOffice's layout proceeds when it opens a document, so that the
// pages come out as it shows them.
//
// LibreOffice does not fill pages from the top down. While it loads, it
// deals the paragraphs out on pages by count (see the paginator); its
// layout then visits the paragraphs one at a time, in document order,
// and each visit may move the paragraph back onto the page before, on to
// the next page, or split it; a move makes neighbours be visited again.
// What a chain of paragraphs kept with the next ends up like depends on
// that order, so the flow follows the same steps instead of rules about
// the result:
//
// - A paragraph that a page or section break starts goes on to the next
//   page when anything stands above it; and when the pages before it are
//   empty, back to the first of them. The first paragraph of a section
//   brings along all that is on its page.
// - A paragraph kept with the next that ends its page follows the next one
//   to its page once that one has been visited, if a paragraph not kept
//   with the next stands above it on its page (a chain that fills its
//   page from the top stays there, cut).
// - A paragraph that opens its page flows back onto the last page holding
//   text when it fits there: a kept one only with the rest of its chain
//   and the first two lines of the paragraph ending it. When empty pages
//   lie between, it goes back in any case (and on again from there). A
//   kept one that went back has the next one visited at once, so over
//   pages still empty its chain follows it.
// - A paragraph that fits is done; a kept one has the next one visited at
//   once, but no deeper than 25 paragraphs (LibreOffice's limit on nested
//   layout calls): the rest of a longer chain waits for its turn in page
//   order. When that next one stays on the next page, nothing visits the
//   kept one again: the chain stays cut there.
// - One that does not fit is split after the lines that fit, unless it is
//   kept (with the next or together) and something stands above it; else
//   it moves, with all that follows it on its page, to the top of the next
//   page. When the next page belongs to the next section (another page
//   style), a page is put in between instead; the first time, with a
//   second one that the next section's first paragraph comes back to (a
//   page of text put in after it fills that one instead).
// - When a paragraph has moved, the kept paragraph before it is visited
//   again, unless that one opens its page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace word::layout {

// What the flow needs of one paragraph (or of the part of one that a page
// break inside it begins).
struct FlowBlock {
  size_t lines = 1;  // how many lines it has: the next ones of the flow's line heights
  double before = 0, after = 0;
  double box_top = 0, box_bottom = 0;  // a box's distances and borders
  bool boxed = false;
  bool joins_box = false;  // boxed like the block before: one box, no border between
  bool keep_next = false, keep_together = false;
  bool forced = false;         // starts a page (a break, a section that starts one)
  bool opens_section = false;  // the first block of a section that starts a page
  int section = 0;
  int dealt_page = 0;     // where the loader deals it, from 0, never decreasing
  double body = 0;        // the height of its section's text area
  int id = -1;            // what the log calls it (a paragraph's number)
};

// Where each line went.
struct FlowLine {
  int page = 0;         // the page's index, from 0
  double bottom = 0;    // the line's bottom below the top of the text area
  int dealt_page = -1;  // the dealt page that page is (-1: one put in between)
};

struct FlowResult {
  std::vector<FlowLine> lines;  // by line, in the order of the heights
  int pages = 1;                             // pages holding text, from the first
  bool settled = true;  // false: the visits did not settle within their budget
};

// `heights` holds the heights of all blocks' lines, block after block.
// With `log`, each step of the flow is told there as a line of text (a
// visit with the page and the height above, a move back or on, a split),
// indented by how deep the visits are nested.
FlowResult Flow(const std::vector<FlowBlock>& blocks, const std::vector<double>& heights,
                std::vector<std::string>* log = nullptr);

}  // namespace word::layout
