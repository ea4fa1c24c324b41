#include "model/selection.h"

#include <algorithm>

#include "model/word_units.h"

namespace word::model {

Selection::Selection(Document* doc) : doc_(doc), story_(doc->body_ptr()) {
  ip_ = story_->FormatAt({0, 0});
}

void Selection::MoveTo(Pos p) {
  anchor_ = active_ = p;
  ip_ = story_->FormatAt(p);
  pending_ = CharFormat{};
}

void Selection::MoveTo(std::shared_ptr<Story> story, Pos p) {
  story_ = std::move(story);
  MoveTo(p);
}

void Selection::Select(Pos a, Pos b) {
  anchor_ = a;
  active_ = b;
  pending_ = CharFormat{};
}

void Selection::ShiftForInsert(Pos at, size_t count) {
  for (Pos* p : {&anchor_, &active_})
    if (p->para == at.para && p->offset >= at.offset) p->offset += count;
}

bool Selection::DeleteSelection() {
  if (collapsed()) return false;
  const Pos a = start(), b = end();
  // What is typed next takes the format of the first character removed.
  CharFormat first = ip_;
  if (const Run* r = story_->RunAfter(a)) first = r->format;
  doc_->Delete(*story_, a, b, true);
  anchor_ = active_ = a;
  ip_ = first;
  pending_ = CharFormat{};
  return true;
}

// --- typing ---------------------------------------------------------------

void Selection::TypeText(std::u32string_view text) {
  DeleteSelection();
  std::u32string piece;
  auto flush = [&] {
    if (piece.empty()) return;
    active_ = story_->InsertText(active_, piece, ip_);
    anchor_ = active_;
    pending_ = CharFormat{};  // the text carries it now
    piece.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r' || c == U'\n') {
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      flush();
      TypeParagraph();
      continue;
    }
    const bool kept = c == kTab || c == kLineBreak || c == kPageBreak || c == kColumnBreak;
    if (c < 0x20 && !kept) continue;
    if (c == kObjectChar || (c >= 0x7F && c < 0xA0) || c == 0xFFFE || c == 0xFFFF) continue;
    piece.push_back(c);
  }
  flush();
}

void Selection::TypeParagraph() {
  DeleteSelection();
  const Pos at = active_;
  const Paragraph& para = story_->at(at.para);
  const bool at_end = at.offset == para.length();
  const int style = para.style;
  const Pos next = story_->SplitParagraph(at, ip_);
  if (at_end) {
    const int follow = doc_->styles().Get(style).next;
    if (follow != style && doc_->styles().Find(follow)) {
      Paragraph& fresh = story_->at(next.para);
      fresh.style = follow;
      fresh.format = ParaFormat{};
    }
  }
  anchor_ = active_ = next;
}

void Selection::TypeBackspace() {
  if (DeleteSelection()) return;
  Pos before = active_;
  if (!story_->Prev(&before)) return;
  doc_->Delete(*story_, before, active_, true);
  anchor_ = active_ = before;
  ip_ = story_->FormatAt(before);
  pending_ = CharFormat{};
}

bool Selection::InsertBreak(int kind) {
  char32_t c = 0;
  switch (kind) {
    case kBreakPage: c = kPageBreak; break;
    case kBreakLine:
    case kBreakTextWrapping: c = kLineBreak; break;
    case kBreakColumn: c = kColumnBreak; break;
    case kBreakSectionNextPage:
    case kBreakSectionContinuous:
    case kBreakSectionEvenPage:
    case kBreakSectionOddPage: {
      if (!in_main_story()) return false;
      static constexpr int kStart[] = {kSectionNewPage, kSectionContinuous, kSectionEvenPage,
                                       kSectionOddPage};
      DeleteSelection();
      anchor_ = active_ = doc_->InsertSectionBreak(active_, kStart[kind - kBreakSectionNextPage], ip_);
      return true;
    }
    default: return false;
  }
  DeleteSelection();
  active_ = story_->InsertText(active_, std::u32string(1, c), ip_);
  anchor_ = active_;
  pending_ = CharFormat{};
  return true;
}

void Selection::InsertObject(std::shared_ptr<const InlineObject> object) {
  DeleteSelection();
  active_ = story_->InsertObject(active_, std::move(object), ip_);
  anchor_ = active_;
  pending_ = CharFormat{};
}

// --- formatting -----------------------------------------------------------

void Selection::FormatChars(const std::function<void(CharFormat&)>& change) {
  if (collapsed()) {
    change(ip_);
    change(pending_);
    Paragraph& para = story_->at(active_.para);
    if (para.runs.empty()) change(para.mark);
    return;
  }
  story_->FormatChars(start(), end(), change);
}

std::pair<size_t, size_t> ParagraphSpan(Pos a, Pos b) {
  size_t last = b.para;
  if (b.offset == 0 && b.para > a.para) --last;
  return {a.para, last};
}

void Selection::FormatParagraphs(const std::function<void(Paragraph&)>& change) {
  const auto [first, last] = ParagraphSpan();
  for (size_t i = first; i <= last; ++i) change(story_->at(i));
}

void Selection::ClearDirectChars(size_t index, const ResolvedChar& old_style) {
  Paragraph& para = story_->at(index);
  const size_t length = para.length();
  const size_t total = length > 0 ? length : 1;
  struct Counts {
    size_t font = 0, size = 0, bold = 0, italic = 0, underline = 0;
  } n;
  auto count = [&](const CharFormat& f, size_t chars) {
    if (f.font) n.font += chars;
    if (f.size) n.size += chars;
    if (f.bold) n.bold += chars;
    if (f.italic) n.italic += chars;
    if (f.underline) n.underline += chars;
  };
  if (length > 0) {
    for (const Run& r : para.runs) count(r.format, r.text.size());
  } else {
    count(para.mark, 1);
  }
  auto over_half = [&](size_t c) { return c * 2 > total; };
  const bool font = over_half(n.font), size = over_half(n.size), bold = over_half(n.bold),
             italic = over_half(n.italic), underline = over_half(n.underline);
  auto clear = [&](CharFormat& f) {
    if (font) f.font.reset();
    if (size) f.size.reset();
    if (bold) f.bold.reset();
    if (italic) f.italic.reset();
    if (underline) f.underline.reset();
  };
  story_->FormatChars({index, 0}, {index + 1, 0}, clear);
  if (active_.para != index) return;
  // The insertion point follows its text, but keeps what was set on it and
  // no text carries yet, unless that only restated the old style (a value
  // equal to the style's is no formatting of its own).
  const CharFormat own = ip_;
  clear(ip_);
  auto keep = [&](auto member, const auto& style_value) {
    if (!(pending_.*member)) return;
    if ((own.*member) && *(own.*member) != style_value) {
      ip_.*member = own.*member;
    } else {
      (ip_.*member).reset();
      (pending_.*member).reset();
    }
  };
  keep(&CharFormat::font, old_style.font);
  keep(&CharFormat::size, old_style.size);
  keep(&CharFormat::bold, old_style.bold);
  keep(&CharFormat::italic, old_style.italic);
  keep(&CharFormat::underline, old_style.underline);
}

void Selection::ApplyStyle(int number) {
  const auto [first, last] = ParagraphSpan();
  for (size_t i = first; i <= last; ++i) {
    Paragraph& para = story_->at(i);
    const ResolvedChar old_style = doc_->styles().Get(para.style).chars;
    para.style = number;
    para.format = ParaFormat{};
    ClearDirectChars(i, old_style);
  }
}

// --- moving ---------------------------------------------------------------

namespace {

// Characters from `a` to `b` (a <= b), each mark crossed counting one.
int32_t Distance(const Story& story, Pos a, Pos b) {
  if (a.para == b.para) return static_cast<int32_t>(b.offset - a.offset);
  size_t n = story.at(a.para).length() - a.offset + 1;
  for (size_t i = a.para + 1; i < b.para; ++i) n += story.at(i).length() + 1;
  return static_cast<int32_t>(n + b.offset);
}

Pos Step(const Story& story, Pos p, int unit, bool left) {
  if (unit == kUnitWord) return left ? PreviousUnitStart(story, p) : NextUnitStart(story, p);
  if (unit == kUnitParagraph) {
    if (left) {
      if (p.offset > 0) return {p.para, 0};
      return p.para > 0 ? Pos{p.para - 1, 0} : p;
    }
    return p.para + 1 < story.size() ? Pos{p.para + 1, 0} : story.End();
  }
  Pos q = p;
  if (left) story.Prev(&q);
  else story.Next(&q);
  return q;
}

}  // namespace

int32_t Selection::Move(int unit, int32_t count, bool extend, bool left) {
  if (count < 0) return -Move(unit, -count, extend, !left);
  int32_t moved = 0;
  Pos p = active_;
  if (!extend && !collapsed()) {
    // Collapsing a selection counts as the first unit moved.
    p = left ? start() : end();
    if (count > 0) ++moved;
  }
  for (; moved < count; ++moved) {
    const Pos q = Step(*story_, p, unit, left);
    if (q == p) break;
    p = q;
  }
  if (extend) active_ = p;
  else MoveTo(p);
  return moved;
}

int32_t Selection::HomeKey(int unit, bool extend) {
  const Pos from = extend ? active_ : start();
  const Pos to = unit == kUnitStory ? story_->Start() : Pos{from.para, 0};
  const int32_t moved = Distance(*story_, to, from);
  if (extend) active_ = to;
  else MoveTo(to);
  return moved;
}

int32_t Selection::EndKey(int unit, bool extend) {
  const Pos from = extend ? active_ : end();
  const Pos to =
      unit == kUnitStory ? story_->End() : Pos{from.para, story_->at(from.para).length()};
  const int32_t moved = Distance(*story_, from, to);
  if (extend) active_ = to;
  else MoveTo(to);
  return moved;
}

}  // namespace word::model
