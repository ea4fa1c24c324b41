#include "layout/page_flow.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace word::layout {

namespace {

constexpr double kSlack = 0.01;
// Lines of the paragraph that ends a chain that must fit for the chain to
// flow back onto the page before.
constexpr size_t kLinesToFlowBack = 2;
// LibreOffice lays out the next paragraph of a kept one from within the
// kept one's layout, and refuses to go deeper than 50 nested calls, two
// a paragraph: a chain's 26th paragraph waits for its turn in page order,
// and so does every paragraph the nesting reaches until it has gone back
// to the chain's second paragraph. Which paragraphs of a long chain are
// laid out before what follows them decides where the chain is cut.
constexpr int kMaxDepth = 25;
constexpr int kUnlockDepth = 2;
constexpr size_t kNone = std::numeric_limits<size_t>::max();

// A block, or the lines [lo, hi) of one split over pages.
struct Piece {
  size_t block;
  size_t lo, hi;
  bool valid = false;
};

class Flower {
 public:
  Flower(const std::vector<FlowBlock>& blocks, const std::vector<double>& heights,
         std::vector<std::string>* log)
      : blocks_(blocks), heights_(heights), log_(log) {
    int last = 0;
    for (const FlowBlock& b : blocks) {
      last = std::max(last, b.dealt_page);
      first_line_.push_back(lines_);
      lines_ += b.lines;
    }
    pages_.resize(static_cast<size_t>(last) + 1);
    spare_.resize(pages_.size(), false);
    for (size_t p = 0; p < pages_.size(); ++p) dealt_.push_back(static_cast<int>(p));
    for (size_t k = 0; k < blocks.size(); ++k) {
      pieces_.push_back({k, 0, blocks[k].lines});
      page_of_.push_back(static_cast<size_t>(blocks[k].dealt_page));
      pages_[page_of_.back()].push_back(k);
    }
    // Each visit is cheap; a document whose visits do not settle within
    // this many is laid out as far as they went.
    budget_ = 200 * static_cast<long>(blocks.size()) + 1000;
  }

  FlowResult Run() {
    FlowResult result;
    for (;;) {
      const size_t todo = FirstInvalid();
      if (todo == kNone) break;
      Visit(todo);
      if (budget_ < 0) {
        result.settled = false;
        break;
      }
    }
    DropEmptySpares();
    result.lines.resize(lines_);
    result.pages = 1;
    for (size_t p = 0; p < pages_.size(); ++p) {
      double y = 0;
      for (size_t i = 0; i < pages_[p].size(); ++i) {
        const Piece& pc = pieces_[pages_[p][i]];
        const FlowBlock& b = blocks_[pc.block];
        double gap = Gap(p, i);
        for (size_t l = pc.lo; l < pc.hi; ++l) {
          y += gap + Line(pc.block, l);
          gap = 0;
          result.lines[first_line_[pc.block] + l] = {static_cast<int>(p), y, dealt_[p]};
        }
        if (b.boxed && pc.hi == b.lines) y += b.box_bottom;
      }
      if (!pages_[p].empty()) result.pages = static_cast<int>(p) + 1;
    }
    return result;
  }

 private:
  // One step for the log: the piece's paragraph and lines, and what
  // happens to it (pages counted from 1, as the page trace counts them).
  void Note(size_t id, const char* format, ...) __attribute__((format(printf, 3, 4))) {
    if (!log_) return;
    char what[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(what, sizeof what, format, args);
    va_end(args);
    const Piece& pc = pieces_[id];
    char line[256];
    std::snprintf(line, sizeof line, "%*spara %d lines %zu-%zu: %s", depth_, "", blocks_[pc.block].id, pc.lo,
                  pc.hi, what);
    log_->push_back(line);
  }

  const FlowBlock& BlockOf(size_t id) const { return blocks_[pieces_[id].block]; }
  double Line(size_t block, size_t l) const { return heights_[first_line_[block] + l]; }
  bool Kept(size_t id) const { return BlockOf(id).keep_next && pieces_[id].hi == BlockOf(id).lines; }
  bool Forced(size_t id) const { return pieces_[id].lo == 0 && BlockOf(id).forced; }

  size_t IndexOf(size_t id) const {
    const std::vector<size_t>& page = pages_[page_of_[id]];
    return static_cast<size_t>(std::find(page.begin(), page.end(), id) - page.begin());
  }

  // The piece after (or before) `id` in the document, across empty pages.
  size_t Neighbour(size_t id, bool after) const {
    const size_t p = page_of_[id], i = IndexOf(id);
    if (after && i + 1 < pages_[p].size()) return pages_[p][i + 1];
    if (!after && i > 0) return pages_[p][i - 1];
    if (after) {
      for (size_t q = p + 1; q < pages_.size(); ++q)
        if (!pages_[q].empty()) return pages_[q].front();
    } else {
      for (size_t q = p; q-- > 0;)
        if (!pages_[q].empty()) return pages_[q].back();
    }
    return kNone;
  }

  // The space above piece i of page p, a box's top included.
  double Gap(size_t p, size_t i) const {
    const Piece& pc = pieces_[pages_[p][i]];
    const FlowBlock& b = blocks_[pc.block];
    if (pc.lo > 0) return 0;
    const double top = b.boxed ? b.box_top : 0;
    if (i == 0) return (b.forced ? b.before : 0) + top;
    const FlowBlock& above = BlockOf(pages_[p][i - 1]);
    return std::max(above.after, b.before) + (b.joins_box ? 0 : top);
  }

  double Height(size_t id, double gap) const {
    const Piece& pc = pieces_[id];
    const FlowBlock& b = blocks_[pc.block];
    double h = gap;
    for (size_t l = pc.lo; l < pc.hi; ++l) h += Line(pc.block, l);
    if (b.boxed && pc.hi == b.lines) h += b.box_bottom;
    return h;
  }

  double Used(size_t p, size_t upto) const {
    double y = 0;
    for (size_t i = 0; i < upto; ++i) y += Height(pages_[p][i], Gap(p, i));
    return y;
  }

  double Body(size_t p) const {
    return pages_[p].empty() ? std::numeric_limits<double>::infinity() : BlockOf(pages_[p].front()).body;
  }

  void Invalidate(size_t id) {
    pieces_[id].valid = false;
    dirty_from_ = std::min(dirty_from_, page_of_[id]);
  }

  size_t FirstInvalid() {
    for (; dirty_from_ < pages_.size(); ++dirty_from_)
      for (size_t id : pages_[dirty_from_])
        if (!pieces_[id].valid) return id;
    return kNone;
  }

  // `id` and what follows it on its page go to the top of the next page;
  // a page is put in between when the next one is another section's.
  void MoveOn(size_t id) {
    const size_t p = page_of_[id], i = IndexOf(id);
    Note(id, "moves on from page %zu with %zu after it", p + 1, pages_[p].size() - i - 1);
    std::vector<size_t> tail(pages_[p].begin() + static_cast<long>(i), pages_[p].end());
    // Pages dealt more than they hold pass the rest on, so the tail grows
    // down a long document; a page keeps no room for it once it has gone.
    pages_[p].resize(i);
    pages_[p].shrink_to_fit();
    bool insert = p + 1 == pages_.size(), before_section = false;
    if (!insert && !pages_[p + 1].empty()) {
      const size_t first = pages_[p + 1].front();
      before_section =
          Forced(first) && BlockOf(first).opens_section && BlockOf(first).section != BlockOf(id).section;
      insert = before_section;
    }
    if (insert) {
      // The first time a section's text runs over onto a page put in
      // before the next section, a second page comes with it, left empty
      // for the next section's first paragraph to come back to (FlowBack).
      // Text running over from the page put in fills that one instead.
      // LibreOffice's pages after long contents lists show this, though
      // not in every document; what tells them apart is not known yet.
      const size_t count = before_section && dealt_[p] >= 0 ? 2 : 1;
      const auto at = static_cast<long>(p) + 1;
      pages_.insert(pages_.begin() + at, count, std::vector<size_t>());
      dealt_.insert(dealt_.begin() + at, count, -1);
      spare_.insert(spare_.begin() + at, count, false);
      spare_[p + count] = count == 2;
      for (size_t q = p + 1 + count; q < pages_.size(); ++q)
        for (size_t x : pages_[q]) page_of_[x] = q;
    }
    std::vector<size_t>& next = pages_[p + 1];
    next.insert(next.begin(), tail.begin(), tail.end());
    for (size_t x : next) {
      page_of_[x] = p + 1;
      Invalidate(x);
    }
  }

  // Whether a kept piece may follow the next one to its page: a piece not
  // kept with the next stands at or above it on its page.
  bool MayFollow(size_t id) const {
    const std::vector<size_t>& page = pages_[page_of_[id]];
    for (size_t i = 0; i <= IndexOf(id); ++i)
      if (!Kept(page[i])) return true;
    return false;
  }

  // Whether `id`, with the rest of its chain, fits below the text of page q.
  bool FitsBack(size_t id, size_t q) const {
    double room = Body(q) - Used(q, pages_[q].size());
    double above_after = pages_[q].empty() ? 0 : BlockOf(pages_[q].back()).after;
    for (size_t x = id; x != kNone; x = Neighbour(x, true)) {
      const Piece& pc = pieces_[x];
      const FlowBlock& b = blocks_[pc.block];
      if (x != id && Forced(x)) return true;
      const double gap = pc.lo > 0 ? 0 : std::max(above_after, b.before) + (b.boxed ? b.box_top : 0);
      double need = gap;
      if (!Kept(x)) {
        for (size_t l = pc.lo; l < pc.hi && l < pc.lo + kLinesToFlowBack; ++l) need += Line(pc.block, l);
        return need <= room + kSlack;
      }
      need = Height(x, gap);
      if (need > room + kSlack) return false;
      room -= need;
      above_after = b.after;
    }
    return true;
  }

  void Visit(size_t id) {
    ++depth_;
    bool moved = false, moved_on = false;
    while (!pieces_[id].valid && --budget_ >= 0) {
      const size_t p = page_of_[id], i = IndexOf(id);
      // (Used() walks the page: not worth it without a log.)
      if (log_) Note(id, "visit on page %zu below %.2f", p + 1, Used(p, i));
      if (i > 0 && Forced(id)) {
        MoveOn(id);
        moved = moved_on = true;
        continue;
      }
      if (Kept(id) && i + 1 == pages_[p].size()) {
        const size_t next = Neighbour(id, true);
        if (next != kNone && pieces_[next].valid && !Forced(next) && MayFollow(id)) {
          MoveOn(id);
          moved = moved_on = true;
          continue;
        }
      }
      if (i == 0 && p > 0 && !moved_on && FlowBack(id)) {
        moved = true;
        // Before it is seen to fit: over pages still empty, the rest of
        // its chain follows it there.
        VisitNextOfKept(id);
        continue;
      }
      const double top = Used(p, i), gap = Gap(p, i), body = Body(p);
      if (top + Height(id, gap) <= body + kSlack) {
        pieces_[id].valid = true;
        VisitNextOfKept(id);
        continue;
      }
      Split(id, p, i, body - top - gap, moved, moved_on);
    }
    if (moved) {
      // The kept piece before a moved one is visited again.
      const size_t before = Neighbour(id, false);
      if (before != kNone && Kept(before) && IndexOf(before) > 0) Invalidate(before);
    }
    if (--depth_ <= kUnlockDepth) deep_ = false;
  }

  // A kept piece has the piece after it laid out at once (unless that one
  // is laid out already or the nesting is too deep, see kMaxDepth).
  void VisitNextOfKept(size_t id) {
    const size_t next = Kept(id) ? Neighbour(id, true) : kNone;
    if (next == kNone || pieces_[next].valid || deep_) return;
    if (depth_ >= kMaxDepth) {
      Note(next, "waits: the nesting is too deep");
      deep_ = true;
      return;
    }
    Visit(next);
  }

  // Moves the piece opening page p back, when it goes there.
  bool FlowBack(size_t id) {
    const size_t p = page_of_[id];
    size_t q = p - 1;
    while (q > 0 && pages_[q].empty()) --q;
    if (pages_[q].empty()) return false;
    if (Forced(id)) {
      // A break keeps no empty page before it.
      if (q + 1 == p) return false;
      q = q + 1;
    } else if (q + 1 == p && !FitsBack(id, q)) {
      return false;
    }
    // The first paragraph of a section brings all of its page along, to
    // be laid out there again from the top; any other comes alone.
    const size_t moving = Forced(id) && BlockOf(id).opens_section ? pages_[p].size() : 1;
    Note(id, "flows back from page %zu to %zu%s", p + 1, q + 1, moving > 1 ? " with its page" : "");
    for (size_t k = 0; k < moving; ++k) {
      const size_t x = pages_[p][k];
      pages_[q].push_back(x);
      page_of_[x] = q;
      Invalidate(x);
    }
    pages_[p].erase(pages_[p].begin(), pages_[p].begin() + static_cast<long>(moving));
    for (size_t x : pages_[p]) Invalidate(x);
    return true;
  }

  // A spare page (see MoveOn) that nothing came back to is no page.
  void DropEmptySpares() {
    size_t kept = 0;
    for (size_t p = 0; p < pages_.size(); ++p) {
      if (spare_[p] && pages_[p].empty()) continue;
      if (kept != p) {
        pages_[kept] = std::move(pages_[p]);
        dealt_[kept] = dealt_[p];
        spare_[kept] = spare_[p];
      }
      ++kept;
    }
    pages_.resize(kept);
    dealt_.resize(kept);
    spare_.resize(kept);
  }

  // A piece that does not fit in `room` below the text of its page.
  void Split(size_t id, size_t p, size_t i, double room, bool& moved, bool& moved_on) {
    Piece& pc = pieces_[id];
    const FlowBlock& b = blocks_[pc.block];
    size_t fit = 0;
    double h = 0;
    while (pc.lo + fit < pc.hi && h + Line(pc.block, pc.lo + fit) <= room + kSlack)
      h += Line(pc.block, pc.lo + fit++);
    if (i == 0) fit = std::max<size_t>(fit, 1);
    const bool splits = i == 0 || !(Kept(id) || b.keep_together);
    if (splits && fit > 0 && fit < pc.hi - pc.lo) {
      Note(id, "splits after %zu lines on page %zu", fit, p + 1);
      const size_t rest = pieces_.size();
      pieces_.push_back({pc.block, pc.lo + fit, pc.hi});
      pieces_[id].hi = pieces_[id].lo + fit;
      pieces_[id].valid = true;
      page_of_.push_back(p);
      pages_[p].insert(pages_[p].begin() + static_cast<long>(i) + 1, rest);
      MoveOn(rest);
    } else if (i > 0) {
      MoveOn(id);
      moved = moved_on = true;
    } else {
      pieces_[id].valid = true;  // opens its page and cannot split: it stands over the bottom
    }
  }

  const std::vector<FlowBlock>& blocks_;
  const std::vector<double>& heights_;
  std::vector<std::string>* log_;
  std::vector<size_t> first_line_;  // by block: its first line's index in heights_
  size_t lines_ = 0;
  std::vector<Piece> pieces_;
  std::vector<std::vector<size_t>> pages_;  // piece ids, in order
  std::vector<int> dealt_;                  // by page: the dealt page it is, -1 if put in between
  std::vector<bool> spare_;                 // by page: put in for the next section to come back to
  std::vector<size_t> page_of_;             // by piece
  size_t dirty_from_ = 0;                   // no piece before this page needs a visit
  long budget_ = 0;
  int depth_ = 0;
  bool deep_ = false;  // the nesting went too deep: nested visits wait until it unwinds
};

}  // namespace

FlowResult Flow(const std::vector<FlowBlock>& blocks, const std::vector<double>& heights,
                std::vector<std::string>* log) {
  // Blocks must come with their lines' heights, on dealt pages that do
  // not go back.
  size_t lines = 0;
  int dealt = 0;
  bool sound = true;
  for (const FlowBlock& b : blocks) {
    lines += b.lines;
    sound = sound && b.dealt_page >= dealt;
    dealt = b.dealt_page;
  }
  if (blocks.empty() || !sound || lines != heights.size()) {
    FlowResult none;
    none.settled = blocks.empty();
    return none;
  }
  return Flower(blocks, heights, log).Run();
}

}  // namespace word::layout
