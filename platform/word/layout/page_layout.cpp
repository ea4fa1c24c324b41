#include "layout/page_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "fs/atomic_file.h"
#include "layout/line_breaks.h"
#include "layout/page_flow.h"
#include "model/symbol_fonts.h"
#include "model/toc.h"
#include "qv/text.h"

namespace word::layout {

namespace {

using model::Paragraph;
using model::Run;
using model::Style;

// One line of a laid-out paragraph.
struct Line {
  double height = 0;
  double width = 0;  // of its text, without trailing spaces
  bool page_break_after = false;  // ends with a page (or column) break
  bool has_text = false;          // holds visible text
  std::u32string text;            // its characters, kept only for a trace
};

// What the paginator needs of one paragraph (or one entry of a table of
// contents).
struct Block {
  size_t paragraph = 0;
  int toc_entry = -1;  // index into the entries, for an entry of the table
  std::vector<Line> lines;
  double before = 0, after = 0;
  bool keep_next = false, keep_together = false, break_before = false;
  bool boxed = false;
  model::Borders borders;
  double box_top = 0, box_bottom = 0;
  int starts_section = -1;  // the section this block begins, when it begins one
  // The page LibreOffice deals this block out on while it loads the
  // document (see DealOutPages), from 0.
  int dealt_page = 0;
};

// One character of a paragraph with what measuring it needs.
struct Glyph {
  char32_t c;
  const Face* face;
  double size;
  double width = -1;   // fixed width (a picture); -1: measured from the text
  double height = -1;  // fixed height (a picture)
  const Face* base = nullptr;  // the face asked for, when `face` is a fallback
  // Room LibreOffice keeps free at the line's end while this character's
  // text is fitted: a twelfth of its font's height, in whole twips, for
  // italic text (the slant reaches past the last advance). It does not
  // for a document that lets text run into the margin (Word's layout
  // before 2013); the engine writes its documents for Word 2013's.
  double italic_room = 0;

  static double ItalicRoom(const Face& metrics, double size) {
    return std::floor(FontCatalog::LineHeight(metrics, size) * 20 / 12 + 1e-6) / 20;
  }
};

// Widths are sums of whole device dots (FontCatalog::Width) and text
// widths whole twips: text fits when it is no wider, up to rounding.
constexpr double kFitSlack = 1e-6;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\u00A0' || c == U'\u3000'; }
bool IsHardBreak(char32_t c) {
  return c == model::kLineBreak || c == model::kPageBreak || c == model::kColumnBreak;
}

class ParagraphLayout {
 public:
  explicit ParagraphLayout(FontCatalog& fonts) : fonts_(fonts) {}

  // Lines keep their characters (for a trace).
  void KeepText(bool keep) { keep_text_ = keep; }

  // Breaks `glyphs` into lines of `width` points (the first `first_offset`
  // further in), with tab stops every 36 points. An empty paragraph is one
  // line as high as `mark_height`. A line is filled until a character no
  // longer fits; where it then ends is the LineBreaker's choice.
  std::vector<Line> Lines(const std::vector<Glyph>& glyphs, double width, double first_offset,
                          double mark_height) {
    std::vector<Line> lines;
    if (glyphs.empty()) {
      lines.push_back({mark_height, 0, false, false, {}});
      return lines;
    }
    text_.clear();
    for (const Glyph& g : glyphs) text_.push_back(g.c);
    Advances(glyphs);
    const LineBreaker breaker(text_);
    const size_t n = glyphs.size();
    size_t start = 0;
    double offset = first_offset;
    while (start < n) {
      // Fill: the first character that does not fit, or a hard break.
      double x = offset;
      size_t i = start;
      size_t end = n;
      bool hard = false;
      for (; i < n; ++i) {
        const char32_t c = glyphs[i].c;
        if (IsHardBreak(c)) {
          end = i + 1;
          hard = true;
          break;
        }
        double w = c == model::kTab ? (std::floor(x / kTabStop) + 1) * kTabStop - x : advance_[i];
        if (i > start) w += AutospaceBefore(glyphs[i - 1].c, c, glyphs[i - 1].size);
        if (x + w > width - glyphs[i].italic_room + kFitSlack) {
          end = breaker.LineEnd(start, i);
          break;
        }
        x += w;
      }
      Line line;
      size_t trim = hard ? end - 1 : end;
      while (trim > start && IsSpace(glyphs[trim - 1].c)) --trim;
      line.width = offset + Measure(glyphs, start, trim, offset);
      AddHeights(glyphs, start, end, &line);
      if (line.height <= 0) line.height = mark_height;
      line.page_break_after = hard && glyphs[end - 1].c != model::kLineBreak;
      if (keep_text_) line.text = text_.substr(start, end - start);
      lines.push_back(line);
      // A line break at the very end leaves an empty line for the mark. A
      // page or column break there does not: LibreOffice keeps the mark on
      // the page before, and the next paragraph opens the new page.
      if (hard && end == n && glyphs[end - 1].c == model::kLineBreak)
        lines.push_back({mark_height, 0, false, false, {}});
      start = end;
      offset = 0;
    }
    return lines;
  }

 private:
  // The advance of each glyph not a tab: runs of one face and size are
  // shaped together.
  void Advances(const std::vector<Glyph>& g) {
    advance_.assign(g.size(), 0);
    size_t i = 0;
    while (i < g.size()) {
      if (g[i].width >= 0 || g[i].c == model::kTab || IsHardBreak(g[i].c)) {
        advance_[i] = std::max(0.0, g[i].width);
        ++i;
        continue;
      }
      size_t j = i;
      while (j < g.size() && g[j].face == g[i].face && g[j].size == g[i].size && g[j].width < 0 &&
             g[j].c != model::kTab && !IsHardBreak(g[j].c))
        ++j;
      fonts_.Advances(*g[i].face, g[i].size, std::u32string_view(text_).substr(i, j - i), &run_);
      std::copy(run_.begin(), run_.end(), advance_.begin() + static_cast<std::ptrdiff_t>(i));
      i = j;
    }
  }

  // Width of glyphs [a, b) starting at `x`; runs of one face and size are
  // measured together.
  double Measure(const std::vector<Glyph>& g, size_t a, size_t b, double x) {
    double w = 0;
    size_t i = a;
    while (i < b) {
      if (g[i].c == model::kTab) {
        const double stop = (std::floor((x + w) / kTabStop) + 1) * kTabStop;
        w = stop - x;
        ++i;
        continue;
      }
      if (g[i].width >= 0) {
        w += g[i].width;
        ++i;
        continue;
      }
      if (IsHardBreak(g[i].c)) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < b && g[j].face == g[i].face && g[j].size == g[i].size && g[j].width < 0 &&
             g[j].c != model::kTab && !IsHardBreak(g[j].c))
        ++j;
      w += fonts_.Width(*g[i].face, g[i].size, std::u32string_view(text_).substr(i, j - i));
      i = j;
    }
    return w;
  }

  static void AddHeights(const std::vector<Glyph>& g, size_t a, size_t b, Line* line) {
    for (size_t i = a; i < b; ++i) {
      // A fallback face draws the character but leaves the line as high
      // as the font asked for makes it.
      const Face& metrics = g[i].base ? *g[i].base : *g[i].face;
      const double h = g[i].height >= 0 ? g[i].height : FontCatalog::LineHeight(metrics, g[i].size);
      line->height = std::max(line->height, h);
      if (!IsSpace(g[i].c) && !IsHardBreak(g[i].c) && g[i].c != model::kTab) line->has_text = true;
    }
  }

  static constexpr double kTabStop = 36;
  FontCatalog& fonts_;
  bool keep_text_ = false;
  std::u32string text_;          // the characters of the paragraph being broken
  std::vector<double> advance_;  // their advances in points
  std::vector<double> run_;
};

class Paginator {
 public:
  Paginator(const model::Document& doc, FontCatalog& fonts)
      : doc_(doc), fonts_(fonts), paragraphs_(fonts) {}

  // Keeps a trace of where each line goes (see Paginate).
  void Trace() {
    tracing_ = true;
    paragraphs_.KeepText(true);
  }
  const std::vector<std::string>& trace() const { return trace_; }
  // The steps of the last layout's page flow (page_flow.h).
  void TraceFlow() { tracing_flow_ = true; }
  const std::vector<std::string>& flow_log() const { return flow_log_; }

  PageMap Layout(const std::vector<int>& toc_pages) {
    BuildBlocks(toc_pages);
    DealOutPages();
    return Place();
  }

  // The entries of a table of contents, found once: the headings do not
  // change between passes.
  const std::vector<model::TocEntry>& EntriesOf(const model::TocSpec& spec) {
    auto it = toc_entries_.find(&spec);
    if (it == toc_entries_.end())
      it = toc_entries_.emplace(&spec, model::CollectTocEntries(doc_, spec)).first;
    return it->second;
  }

 private:
  // A symbol font that is not installed is drawn, as LibreOffice draws
  // it, from LibreOffice's own symbol font, which leaves a line of text
  // as high as the text makes it.
  const Face& FaceOf(const model::ResolvedChar& c) {
    if (model::IsSymbolFont(c.font) && !fonts_.Has(c.font, c.bold, c.italic)) return SymbolStandIn(c);
    return fonts_.Get(c.font, c.bold, c.italic);
  }
  const Face& SymbolStandIn(const model::ResolvedChar& c) { return fonts_.Get("OpenSymbol", c.bold, c.italic); }

  // The height of a line that holds no text, as high as its paragraph
  // mark's font. LibreOffice takes a missing symbol font's symbols from
  // its own symbol font, but such a line has none: it is as high as the
  // face that stands in for the family (DejaVu Sans for Wingdings here,
  // 14 points at 12), not the symbol font (12.7).
  double MarkHeight(const model::ResolvedChar& mark) {
    return FontCatalog::LineHeight(fonts_.Get(mark.font, mark.bold, mark.italic), mark.size);
  }

  // The character LibreOffice's symbol font draws for `c` of `family`:
  // the report's check box, Wingdings 168, is OpenSymbol's U+E470. Others
  // are measured at their own code.
  static char32_t RecodeSymbol(const std::string& family, char32_t c) {
    const bool box = c == 0xA8 || c == 0xF0A8;
    return box && qv::text::AsciiEqualsIgnoreCase(family, "Wingdings") ? U'\uE470' : c;
  }

  // Text in a font that is not installed, or with a character no font has,
  // is measured with other widths than LibreOffice's.
  // Symbol fonts (Wingdings) are left out: LibreOffice draws their
  // characters from its own symbol font when the font is missing, and a
  // report's check box is one character in front of the text.
  void CheckFont(const std::string& family, bool bold, bool italic, std::u32string_view text,
                 size_t at) {
    if (model::IsSymbolFont(family)) return;
    if (!fonts_.Has(family, bold, italic)) {
      Unsure(at, "the font \"" + family + "\" is not installed");
      return;
    }
    const Face& face = fonts_.Get(family, bold, italic);
    for (char32_t ch : text) {
      if (ch < 0x80 || ch == model::kTab || IsHardBreak(ch) || FontCatalog::Covers(face, ch)) continue;
      if (!fonts_.Fallback(family, bold, italic, ch)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
        Unsure(at, std::string("no installed font has the character ") + code);
        return;
      }
    }
  }

  // The face that draws `c`: `face` when it has the character, else the
  // one LibreOffice falls back to.
  const Face* DrawnIn(const Face& face, const std::string& family, bool bold, bool italic, char32_t c) {
    if (c < 0x80 || FontCatalog::Covers(face, c)) return &face;
    const Face* fallback = fonts_.Fallback(family, bold, italic, c);
    return fallback ? fallback : &face;
  }

  // Notes that the pages from paragraph `i` on are guesses.
  void Unsure(size_t i, const std::string& why) {
    if (unsure_ < 0 || static_cast<int>(i) < unsure_) {
      unsure_ = static_cast<int>(i);
      unsure_why_ = why;
    }
  }

  // The glyphs of `p`, a paragraph at or before paragraph `at` of the main
  // story for what the fonts leave unsure.
  std::vector<Glyph> GlyphsOf(const Paragraph& p, const Style& style, int page_guess, size_t at) {
    std::vector<Glyph> out;
    for (const Run& r : p.runs) {
      const model::ResolvedChar c = model::Resolve(style.chars, r.format);
      const Face* face = &FaceOf(c);
      if (!r.object) {
        if (!r.text.empty()) CheckFont(c.font, c.bold, c.italic, r.text, at);
        const bool symbols = face == &SymbolStandIn(c);
        // Not for a run of one space, which LibreOffice leaves as it is.
        const double italic_room = c.italic && r.text != U" " ? Glyph::ItalicRoom(*face, c.size) : 0;
        for (char32_t ch : r.text) {
          if (symbols) ch = RecodeSymbol(c.font, ch);
          out.push_back({ch, DrawnIn(*face, c.font, c.bold, c.italic, ch), c.size, -1, -1, face, italic_room});
        }
        continue;
      }
      if (const model::Picture* pic = r.object->picture()) {
        Glyph g{model::kObjectChar, face, c.size, pic->width, pic->height};
        out.push_back(g);
      } else if (const model::Field* f = r.object->field()) {
        std::string text = f->result;
        if (f->type == model::kFieldPage || f->type == model::kFieldNumPages)
          text = std::to_string(page_guess);
        for (char ch : text) out.push_back({static_cast<char32_t>(ch), face, c.size});
      }
    }
    return out;
  }

  double TextWidth(size_t section) const { return doc_.sections()[section].page.text_width(); }

  void AddParagraphBlock(size_t i, size_t section, int starts_section) {
    const Paragraph& p = doc_.body().at(i);
    const Style& style = doc_.styles().Get(p.style);
    Block b;
    b.paragraph = i;
    b.starts_section = starts_section;
    b.before = p.format.space_before.value_or(style.space_before);
    b.after = p.format.space_after.value_or(style.space_after);
    b.keep_next = p.format.keep_with_next.value_or(style.keep_with_next);
    b.keep_together = p.format.keep_together.value_or(style.keep_together);
    b.break_before = p.format.page_break_before.value_or(false);
    b.boxed = p.format.borders.enabled;
    if (b.boxed) {
      b.borders = p.format.borders;
      b.box_top = p.format.borders.top + kBorderWidth;
      b.box_bottom = p.format.borders.bottom + kBorderWidth + (p.format.borders.shadow ? kBorderWidth : 0);
    }
    const double left = p.format.left_indent.value_or(style.left_indent);
    const double first = p.format.first_line_indent.value_or(style.first_line_indent);
    const double mark_height = MarkHeight(model::Resolve(style.chars, p.mark));
    const double width = TextWidth(section) - left;
    std::vector<Glyph> glyphs = GlyphsOf(p, style, 1, i);
    // Page breaks in front of everything else break before the paragraph,
    // as LibreOffice reads them.
    size_t leading = 0;
    while (leading < glyphs.size() &&
           (glyphs[leading].c == model::kPageBreak || glyphs[leading].c == model::kColumnBreak))
      ++leading;
    if (leading > 0 && leading == glyphs.size()) {
      // A paragraph holding nothing but the break is an empty line where
      // it stands, the break after it: at a full page's bottom the line
      // opens a page of its own, which the break leaves blank.
      b.lines.push_back({mark_height, 0, true, false, {}});
      blocks_.push_back(std::move(b));
      return;
    }
    if (leading > 0) {
      b.break_before = true;
      glyphs.erase(glyphs.begin(), glyphs.begin() + static_cast<std::ptrdiff_t>(leading));
    }
    b.lines = paragraphs_.Lines(glyphs, width, first, mark_height);
    blocks_.push_back(std::move(b));
  }

  // The entries of a table of contents, each a paragraph of its own in the
  // TOC style of its level, the page number at a right tab on the margin.
  void AddTocBlocks(size_t i, size_t section, int starts_section, const model::TocSpec& spec,
                    const std::vector<int>& toc_pages) {
    const std::vector<model::TocEntry>& entries = EntriesOf(spec);
    if (entries.empty()) {
      AddParagraphBlock(i, section, starts_section);
      return;
    }
    for (size_t e = 0; e < entries.size(); ++e) {
      const model::TocEntry& entry = entries[e];
      const Style& style = doc_.styles().Get(model::TocStyle(entry.level));
      Block b;
      b.paragraph = i;
      b.toc_entry = static_cast<int>(e);
      b.starts_section = e == 0 ? starts_section : -1;
      b.before = style.space_before;
      b.after = style.space_after;
      const Face& face = FaceOf(style.chars);
      CheckFont(style.chars.font, style.chars.bold, style.chars.italic, entry.text, i);
      std::vector<Glyph> glyphs;
      for (char32_t c : entry.text)
        glyphs.push_back({c, DrawnIn(face, style.chars.font, style.chars.bold, style.chars.italic, c),
                          style.chars.size, -1, -1, &face});
      const double width = TextWidth(section) - style.left_indent;
      const double line_height = FontCatalog::LineHeight(face, style.chars.size);
      b.lines = paragraphs_.Lines(glyphs, width, style.first_line_indent, line_height);
      if (spec.include_page_numbers) {
        // The number stands at the right margin after the last line's text,
        // or on a line of its own when it does not fit there.
        const int page = e < toc_pages.size() ? toc_pages[e] : 99;
        const std::u32string digits(std::u32string(U"0000000000").substr(0, std::to_string(page).size()));
        const double number = fonts_.Width(face, style.chars.size, digits);
        if (b.lines.back().width + number > width + kFitSlack) b.lines.push_back({line_height, 0, false, false, {}});
      }
      blocks_.push_back(std::move(b));
    }
  }

  // While LibreOffice loads a document, before it knows any height, it
  // deals the paragraphs out on pages by count: a page takes paragraphs
  // until one more than the limit arrives, which opens the next page and
  // is not counted on it (so the first page takes one fewer than the
  // others); a page or section break opens one too. The limit is 25 for a
  // document of at most 100 nodes (its paragraphs and two; a picture's
  // frame lives apart and does not count), else 20 plus 3 for each full
  // thousand, at most 53. Its layout starts from these pages (see
  // page_flow.h), so they decide where a chain of paragraphs kept with the
  // next that cannot move is cut.
  void DealOutPages() {
    long nodes = 2 + static_cast<long>(blocks_.size());
    bool toc = false;
    for (const Block& b : blocks_) toc = toc || b.toc_entry >= 0;
    if (toc) nodes += 2;  // the table's section
    long limit = 25;
    if (nodes > 100) limit = std::min(53L, 20 + nodes / 1000 * 3);
    long count = 1;  // the first block
    int page = 0;
    for (size_t k = 1; k < blocks_.size(); ++k) {
      Block& b = blocks_[k];
      ++count;
      const Block& before = blocks_[k - 1];
      const bool broken = !before.lines.empty() && before.lines.back().page_break_after;
      if (count > limit || broken || b.break_before || b.starts_section >= 0) {
        ++page;
        count = 0;
      }
      b.dealt_page = page;
    }
  }

  // Every pass lays the table of contents out again (its numbers change);
  // the other paragraphs are laid out once and kept.
  void BuildBlocks(const std::vector<int>& toc_pages) {
    std::vector<Block> previous = std::move(blocks_);
    blocks_.clear();
    const auto& ps = doc_.body().paragraphs();
    size_t section = 0, reuse = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
      const int starts = (i > 0 && ps[i - 1].ends_section) ? static_cast<int>(section) : -1;
      while (reuse < previous.size() && previous[reuse].paragraph < i) ++reuse;
      if (const model::TocSpec* spec = model::TocOf(ps[i])) {
        AddTocBlocks(i, section, starts, *spec, toc_pages);
      } else if (reuse < previous.size() && previous[reuse].paragraph == i) {
        blocks_.push_back(std::move(previous[reuse]));
      } else {
        AddParagraphBlock(i, section, starts);
      }
      if (ps[i].ends_section) ++section;
    }
  }

  // The height left for the body: a header or footer taller than its
  // margin pushes the body's edge back (the body starts right below the
  // header and ends right above the footer, with no gap), as LibreOffice
  // lays out a .docx.
  double PageHeight(size_t section) {
    if (body_heights_.size() != doc_.sections().size()) {
      body_heights_.clear();
      for (size_t k = 0; k < doc_.sections().size(); ++k) {
        const model::PageSetup& pg = doc_.sections()[k].page;
        const double top = std::max(pg.top_margin, pg.header_distance + StoryHeight(HeaderOf(k, true), k));
        const double bottom =
            std::max(pg.bottom_margin, pg.footer_distance + StoryHeight(HeaderOf(k, false), k));
        body_heights_.push_back(pg.page_height - top - bottom);
      }
    }
    return body_heights_[section];
  }

  // The header (or footer) section `k` shows: its own, or the one it is
  // linked to.
  const model::Story* HeaderOf(size_t k, bool header) const {
    for (size_t j = k + 1; j-- > 0;) {
      const model::HeaderFooter& hf = header ? doc_.sections()[j].header : doc_.sections()[j].footer;
      if (!hf.linked || j == 0) return hf.story.get();
    }
    return nullptr;
  }

  // The height of a header or footer story laid out on the page of
  // section `k`.
  double StoryHeight(const model::Story* story, size_t k) {
    if (!story) return 0;
    double height = 0, prev_after = 0;
    for (size_t i = 0; i < story->size(); ++i) {
      const Paragraph& p = story->at(i);
      const Style& style = doc_.styles().Get(p.style);
      const double before = p.format.space_before.value_or(style.space_before);
      const double left = p.format.left_indent.value_or(style.left_indent);
      const double first = p.format.first_line_indent.value_or(style.first_line_indent);
      const double mark_height = MarkHeight(model::Resolve(style.chars, p.mark));
      height += i == 0 ? before : std::max(prev_after, before);
      for (const Line& l :
           paragraphs_.Lines(GlyphsOf(p, style, 1, 0), TextWidth(k) - left, first, mark_height))
        height += l.height;
      prev_after = p.format.space_after.value_or(style.space_after);
    }
    return height;
  }

  // The flow's blocks: one per block, and one more after each page break
  // inside a paragraph (what follows the break starts a page like a
  // paragraph of its own), with their lines' heights. `origin` gets each
  // one's block and first line.
  std::vector<FlowBlock> FlowBlocks(std::vector<double>& heights,
                                    std::vector<std::pair<size_t, size_t>>& origin) {
    std::vector<FlowBlock> flow;
    size_t section = 0;
    bool after_break = true;  // the document's start counts as a break
    for (size_t k = 0; k < blocks_.size(); ++k) {
      const Block& b = blocks_[k];
      bool opens = false;
      if (b.starts_section >= 0) {
        section = static_cast<size_t>(b.starts_section);
        opens = doc_.sections()[section].start != model::kSectionContinuous;
      }
      const bool joins = k > 0 && b.boxed && blocks_[k - 1].boxed && blocks_[k - 1].borders == b.borders;
      for (size_t first = 0;;) {
        FlowBlock f;
        size_t end = first;
        while (end < b.lines.size() && !b.lines[end].page_break_after)
          heights.push_back(b.lines[end++].height);
        if (end < b.lines.size()) heights.push_back(b.lines[end++].height);  // the line ending in the break
        if (end == first) heights.push_back(0);
        f.lines = std::max<size_t>(end - first, 1);
        const bool last = end >= b.lines.size();
        f.before = b.before;
        f.after = last ? b.after : 0;
        f.boxed = b.boxed;
        f.box_top = first == 0 ? b.box_top : 0;
        f.box_bottom = last ? b.box_bottom : 0;
        f.joins_box = first == 0 && joins;
        f.keep_next = last && b.keep_next;
        f.keep_together = b.keep_together;
        f.opens_section = first == 0 && opens;
        f.forced = first > 0 || opens || b.break_before || after_break;
        f.section = static_cast<int>(section);
        f.dealt_page = b.dealt_page;
        f.body = PageHeight(section);
        f.id = static_cast<int>(b.paragraph);
        flow.push_back(std::move(f));
        origin.emplace_back(k, first);
        after_break = end > first && b.lines[end - 1].page_break_after;
        if (last) break;
        first = end;
      }
    }
    return flow;
  }

  PageMap Place() {
    PageMap map;
    const size_t n = doc_.body().size();
    map.first_page.assign(n, 0);
    map.text_page.assign(n, 0);
    trace_.clear();
    std::vector<std::pair<size_t, size_t>> origin;
    std::vector<double> heights;
    const std::vector<FlowBlock> flow = FlowBlocks(heights, origin);
    flow_log_.clear();
    const FlowResult placed = Flow(flow, heights, tracing_flow_ ? &flow_log_ : nullptr);
    if (!placed.settled && !blocks_.empty()) Unsure(blocks_.front().paragraph, "the layout did not settle");
    // The numbers pages show: a section that starts on an odd (or even)
    // page leaves a blank page before it when the count says so.
    std::vector<int> parity(static_cast<size_t>(placed.pages), 0);
    for (size_t f = 0, line = 0; f < flow.size(); line += flow[f++].lines) {
      if (!flow[f].opens_section || line >= placed.lines.size()) continue;
      const int start = doc_.sections()[static_cast<size_t>(flow[f].section)].start;
      const size_t p = static_cast<size_t>(placed.lines[line].page);
      if (p < parity.size() && (start == model::kSectionOddPage || start == model::kSectionEvenPage))
        parity[p] = start == model::kSectionOddPage ? 1 : 2;
    }
    std::vector<int> number(parity.size());
    int count = 0;
    for (size_t p = 0; p < parity.size(); ++p) {
      ++count;
      if ((parity[p] == 1 && count % 2 == 0) || (parity[p] == 2 && count % 2 == 1)) ++count;
      number[p] = count;
    }
    for (size_t f = 0, at = 0; f < flow.size() && at + flow[f].lines <= placed.lines.size(); ++f) {
      const Block& b = blocks_[origin[f].first];
      for (size_t j = 0; j < flow[f].lines; ++j, ++at) {
        const int page = number[static_cast<size_t>(placed.lines[at].page)];
        if (b.toc_entry < 0 && map.first_page[b.paragraph] == 0) map.first_page[b.paragraph] = page;
        if (b.lines.empty()) continue;
        const Line& line = b.lines[origin[f].second + j];
        const FlowLine& where = placed.lines[at];
        if (tracing_) TraceLine(b, line, page, where.dealt_page, where.bottom, flow[f].body);
        if (b.toc_entry < 0 && line.has_text && map.text_page[b.paragraph] == 0)
          map.text_page[b.paragraph] = page;
      }
    }
    map.pages = number.empty() ? 1 : number.back();
    for (size_t i = 0; i < n; ++i)
      if (map.text_page[i] == 0) map.text_page[i] = map.first_page[i] ? map.first_page[i] : map.pages;
    map.unsure_paragraph = unsure_;
    map.unsure_why = unsure_why_;
    return map;
  }

  // One line of the trace: the page (and the dealt page it is, see
  // DealOutPages), the line's bottom and height, the paragraph with its
  // dealt page, spacing, the body's height and what moves it to another
  // page, and the text.
  void TraceLine(const Block& b, const Line& line, int page, int dealt, double y, double body_height) {
    char head[112];
    std::snprintf(head, sizeof head, "page %3d o%-3d y %7.2f  h %5.2f  para %4zu", page, dealt, y, line.height,
                  b.paragraph);
    std::string text = head;
    if (b.toc_entry >= 0) text += " toc " + std::to_string(b.toc_entry);
    if (b.keep_next) text += " keep";
    text += " d" + std::to_string(b.dealt_page);
    // What places the line besides its height: spacing, the body, flags.
    char spacing[96];
    std::snprintf(spacing, sizeof spacing, " sp %.2f/%.2f body %.2f", b.before, b.after, body_height);
    text += spacing;
    if (b.keep_together) text += " together";
    if (b.break_before) text += " break";
    if (b.starts_section >= 0) text += " section " + std::to_string(b.starts_section);
    if (b.boxed) {
      std::snprintf(spacing, sizeof spacing, " box %.2f/%.2f", b.box_top, b.box_bottom);
      text += spacing;
    }
    if (line.page_break_after) text += " breakafter";
    std::u32string shown;
    for (char32_t c : line.text) shown += c < 0x20 ? U'|' : c;
    trace_.push_back(text + "  " + qv::text::ToUtf8(shown));
  }

  static constexpr double kBorderWidth = 0.5;

  const model::Document& doc_;
  FontCatalog& fonts_;
  ParagraphLayout paragraphs_;
  std::vector<Block> blocks_;
  std::vector<double> body_heights_;  // by section
  std::map<const model::TocSpec*, std::vector<model::TocEntry>> toc_entries_;
  int unsure_ = -1;  // see PageMap::unsure_paragraph
  std::string unsure_why_;
  bool tracing_ = false;
  std::vector<std::string> trace_;  // a line of text per line placed
  bool tracing_flow_ = false;
  std::vector<std::string> flow_log_;
};

}  // namespace

PageMap Paginate(const model::Document& doc, FontCatalog& fonts) {
  Paginator paginator(doc, fonts);
  // For whoever works on the model: QV_PAGE_MODEL_TRACE names a file that
  // receives the page, position and text of every line of the last
  // layout, to set beside the word processor's pages.
  const char* trace_file = std::getenv("QV_PAGE_MODEL_TRACE");
  if (trace_file && *trace_file) paginator.Trace();
  // QV_PAGE_FLOW_TRACE names one that receives the page flow's steps.
  const char* flow_file = std::getenv("QV_PAGE_FLOW_TRACE");
  if (flow_file && *flow_file) paginator.TraceFlow();
  const std::shared_ptr<model::TocSpec> toc = model::FindToc(doc);
  std::vector<int> toc_pages;
  PageMap map;
  // The table's own length depends (a little) on the numbers it shows:
  // lay out again until they settle.
  for (int pass = 0; pass < 4; ++pass) {
    map = paginator.Layout(toc_pages);
    if (!toc) break;
    std::vector<int> pages;
    for (const model::TocEntry& e : paginator.EntriesOf(*toc))
      pages.push_back(map.text_page[e.paragraph]);
    if (pages == toc_pages) break;
    toc_pages = std::move(pages);
  }
  map.toc_pages = toc_pages;
  // A trace that cannot be written is left out: it is no part of the
  // document.
  const auto write = [](const char* file, const std::vector<std::string>& lines) {
    if (!file || !*file) return;
    std::string text;
    for (const std::string& line : lines) text.append(line).push_back('\n');
    (void)files::WriteWhole(file, text, files::Durability::kFileOnly);
  };
  write(trace_file, paginator.trace());
  write(flow_file, paginator.flow_log());
  return map;
}

}  // namespace word::layout
