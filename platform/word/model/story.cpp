#include "model/story.h"

#include <algorithm>
#include <cassert>

namespace word::model {

size_t Paragraph::length() const {
  size_t n = 0;
  for (const Run& r : runs) n += r.text.size();
  return n;
}

std::u32string Paragraph::Text() const {
  std::u32string s;
  for (const Run& r : runs) s += r.text;
  return s;
}

bool Paragraph::HasVisibleText() const {
  for (const Run& r : runs)
    for (char32_t c : r.text)
      if (c != U' ' && c != kTab && c != kLineBreak && c != kPageBreak && c != kColumnBreak &&
          c != U'\u00A0')
        return true;
  return false;
}

Story::Story() : paragraphs_(1) {}

Pos Story::End() const { return {paragraphs_.size() - 1, paragraphs_.back().length()}; }

const Run* Story::RunAfter(Pos p) const {
  if (p.para >= paragraphs_.size()) return nullptr;
  size_t off = p.offset;
  for (const Run& r : paragraphs_[p.para].runs) {
    if (off < r.text.size()) return &r;
    off -= r.text.size();
  }
  return nullptr;
}

char32_t Story::CharAfter(Pos p) const {
  if (p.para >= paragraphs_.size()) return 0;
  const Paragraph& para = paragraphs_[p.para];
  size_t off = p.offset;
  for (const Run& r : para.runs) {
    if (off < r.text.size()) return r.text[off];
    off -= r.text.size();
  }
  return p.para + 1 < paragraphs_.size() ? kParagraphMark : 0;
}

bool Story::Next(Pos* p) const {
  if (p->offset < paragraphs_[p->para].length()) {
    ++p->offset;
    return true;
  }
  if (p->para + 1 >= paragraphs_.size()) return false;
  *p = {p->para + 1, 0};
  return true;
}

bool Story::Prev(Pos* p) const {
  if (p->offset > 0) {
    --p->offset;
    return true;
  }
  if (p->para == 0) return false;
  *p = {p->para - 1, paragraphs_[p->para - 1].length()};
  return true;
}

std::u32string Story::Text(Pos a, Pos b) const {
  std::u32string out;
  for (size_t i = a.para; i <= b.para && i < paragraphs_.size(); ++i) {
    std::u32string t = paragraphs_[i].Text();
    const size_t from = i == a.para ? std::min(a.offset, t.size()) : 0;
    const size_t to = i == b.para ? std::min(b.offset, t.size()) : t.size();
    if (to > from) out.append(t, from, to - from);
    if (i < b.para) out.push_back(kParagraphMark);
  }
  return out;
}

size_t Story::Index(Pos p) const {
  size_t n = 0;
  for (size_t i = 0; i < p.para && i < paragraphs_.size(); ++i) n += paragraphs_[i].length() + 1;
  return n + p.offset;
}

Pos Story::FromIndex(size_t index) const {
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const size_t len = paragraphs_[i].length();
    if (index <= len) return {i, index};
    index -= len + 1;
  }
  return End();
}

size_t Story::SplitAt(Paragraph& para, size_t offset) {
  size_t i = 0;
  for (; i < para.runs.size(); ++i) {
    const size_t len = para.runs[i].text.size();
    if (offset == 0) return i;
    if (offset < len) {
      Run tail = para.runs[i];
      tail.text = para.runs[i].text.substr(offset);
      para.runs[i].text.resize(offset);
      para.runs.insert(para.runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
      return i + 1;
    }
    offset -= len;
  }
  return i;
}

void Story::Merge(Paragraph& para) {
  auto& runs = para.runs;
  size_t out = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].text.empty()) continue;
    if (out > 0 && !runs[i].object && !runs[out - 1].object &&
        runs[out - 1].format == runs[i].format) {
      runs[out - 1].text += runs[i].text;
      continue;
    }
    if (out != i) runs[out] = std::move(runs[i]);
    ++out;
  }
  runs.resize(out);
}

Pos Story::InsertText(Pos at, std::u32string_view text, const CharFormat& format) {
  if (text.empty()) return at;
  Paragraph& para = paragraphs_[at.para];
  const size_t i = SplitAt(para, at.offset);
  // Typing at the end of a run of the same format extends it: the common
  // case, kept cheap.
  if (i > 0 && !para.runs[i - 1].object && para.runs[i - 1].format == format) {
    para.runs[i - 1].text.append(text);
  } else {
    Run r;
    r.format = format;
    r.text.assign(text);
    para.runs.insert(para.runs.begin() + static_cast<std::ptrdiff_t>(i), std::move(r));
  }
  Merge(para);
  return {at.para, at.offset + text.size()};
}

Pos Story::InsertObject(Pos at, std::shared_ptr<const InlineObject> object,
                        const CharFormat& format) {
  Paragraph& para = paragraphs_[at.para];
  const size_t i = SplitAt(para, at.offset);
  Run r;
  r.format = format;
  r.text = std::u32string(1, kObjectChar);
  r.object = std::move(object);
  para.runs.insert(para.runs.begin() + static_cast<std::ptrdiff_t>(i), std::move(r));
  Merge(para);
  return {at.para, at.offset + 1};
}

Pos Story::SplitParagraph(Pos at, const CharFormat& mark) {
  Paragraph& first = paragraphs_[at.para];
  Paragraph second;
  second.style = first.style;
  second.format = first.format;
  second.mark = first.mark;
  second.ends_section = first.ends_section;
  const size_t i = SplitAt(first, at.offset);
  second.runs.assign(std::make_move_iterator(first.runs.begin() + static_cast<std::ptrdiff_t>(i)),
                     std::make_move_iterator(first.runs.end()));
  first.runs.resize(i);
  first.mark = mark;
  first.ends_section = false;
  paragraphs_.insert(paragraphs_.begin() + static_cast<std::ptrdiff_t>(at.para) + 1,
                     std::move(second));
  return {at.para + 1, 0};
}

void Story::Delete(Pos a, Pos b, bool keep_first) {
  if (b <= a) return;
  if (a.para == b.para) {
    Paragraph& para = paragraphs_[a.para];
    const size_t from = SplitAt(para, a.offset);
    const size_t to = SplitAt(para, b.offset);
    para.runs.erase(para.runs.begin() + static_cast<std::ptrdiff_t>(from),
                    para.runs.begin() + static_cast<std::ptrdiff_t>(to));
    Merge(para);
    return;
  }
  Paragraph& first = paragraphs_[a.para];
  Paragraph& last = paragraphs_[b.para];
  first.runs.resize(SplitAt(first, a.offset));
  const size_t keep_from = SplitAt(last, b.offset);
  const bool first_had_text = !first.runs.empty();
  Paragraph joined;
  if (keep_first && first_had_text) {
    joined.style = first.style;
    joined.format = first.format;
  } else {
    joined.style = last.style;
    joined.format = last.format;
  }
  joined.mark = last.mark;
  joined.ends_section = last.ends_section;
  joined.runs = std::move(first.runs);
  joined.runs.insert(joined.runs.end(),
                     std::make_move_iterator(last.runs.begin() + static_cast<std::ptrdiff_t>(keep_from)),
                     std::make_move_iterator(last.runs.end()));
  Merge(joined);
  paragraphs_[a.para] = std::move(joined);
  paragraphs_.erase(paragraphs_.begin() + static_cast<std::ptrdiff_t>(a.para) + 1,
                    paragraphs_.begin() + static_cast<std::ptrdiff_t>(b.para) + 1);
}

void Story::FormatChars(Pos a, Pos b, const std::function<void(CharFormat&)>& change) {
  for (size_t p = a.para; p <= b.para && p < paragraphs_.size(); ++p) {
    Paragraph& para = paragraphs_[p];
    const size_t len = para.length();
    const size_t from_off = p == a.para ? std::min(a.offset, len) : 0;
    const size_t to_off = p == b.para ? std::min(b.offset, len) : len;
    if (to_off > from_off) {
      const size_t from = SplitAt(para, from_off);
      const size_t to = SplitAt(para, to_off);
      for (size_t i = from; i < to; ++i) change(para.runs[i].format);
      Merge(para);
    }
    if (p < b.para) change(para.mark);
  }
}

void Story::VisitChars(Pos a, Pos b,
                       const std::function<void(const Paragraph&, const CharFormat&)>& visit) const {
  for (size_t p = a.para; p <= b.para && p < paragraphs_.size(); ++p) {
    const Paragraph& para = paragraphs_[p];
    const size_t from = p == a.para ? a.offset : 0;
    const size_t to = p == b.para ? b.offset : SIZE_MAX;
    size_t start = 0;
    for (const Run& r : para.runs) {
      const size_t end = start + r.text.size();
      if (end > from && start < to) visit(para, r.format);
      start = end;
    }
    if (p < b.para) visit(para, para.mark);
  }
}

CharFormat Story::FormatAt(Pos p) const {
  const Paragraph& para = paragraphs_[p.para];
  size_t start = 0;
  const Run* before = nullptr;
  for (const Run& r : para.runs) {
    const size_t end = start + r.text.size();
    if (start < p.offset) before = &r;
    if (end >= p.offset && before) break;
    start = end;
  }
  if (before) return before->format;
  if (!para.runs.empty()) return para.runs.front().format;
  return para.mark;
}

}  // namespace word::model
