#include "model/document.h"

namespace word::model {

namespace {

std::shared_ptr<Story> NewHeaderFooterStory(int style) {
  auto s = std::make_shared<Story>();
  s->at(0).style = style;
  return s;
}

}  // namespace

Document::Document()
    : body_(std::make_shared<Story>()), sections_(1), styles_(StyleSheet::Default()) {
  sections_[0].header = {false, NewHeaderFooterStory(kStyleHeader)};
  sections_[0].footer = {false, NewHeaderFooterStory(kStyleFooter)};
}

size_t Document::SectionOf(size_t para) const {
  size_t k = 0;
  const auto& ps = body_->paragraphs();
  for (size_t i = 0; i < para && i < ps.size(); ++i)
    if (ps[i].ends_section) ++k;
  return k;
}

size_t Document::SectionStart(size_t k) const {
  if (k == 0) return 0;
  const auto& ps = body_->paragraphs();
  size_t seen = 0;
  for (size_t i = 0; i < ps.size(); ++i)
    if (ps[i].ends_section && ++seen == k) return i + 1;
  return ps.size() - 1;
}

Pos Document::InsertSectionBreak(Pos at, int start, const CharFormat& mark) {
  const size_t k = SectionOf(at.para);
  Pos next = body_->SplitParagraph(at, mark);
  body_->at(at.para).ends_section = true;
  // The earlier part keeps a copy of everything; the later part (the old
  // section, which the last mark still ends) starts as asked and shows the
  // earlier part's header and footer.
  Section before = sections_[k];
  for (HeaderFooter* hf : {&before.header, &before.footer})
    if (hf->story) hf->story = std::make_shared<Story>(*hf->story);
  sections_[k].start = start;
  sections_[k].header = {true, nullptr};
  sections_[k].footer = {true, nullptr};
  sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(k), std::move(before));
  return next;
}

void Document::Delete(Story& story, Pos a, Pos b, bool keep_first) {
  if (&story == body_.get() && b.para > a.para) {
    size_t first = SectionOf(a.para), removed = 0;
    for (size_t i = a.para; i < b.para; ++i)
      if (body_->at(i).ends_section) ++removed;
    if (removed > 0) {
      // Sections first..first+removed-1 lose their ending breaks; the one
      // after them survives. When it becomes the first section it needs a
      // header and footer of its own.
      Section& survivor = sections_[first + removed];
      for (bool footer : {false, true}) {
        HeaderFooter& hf = footer ? survivor.footer : survivor.header;
        if (first == 0 && !hf.story) hf = {false, HeaderStory(first, footer)};
      }
      sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(first),
                      sections_.begin() + static_cast<std::ptrdiff_t>(first + removed));
    }
  }
  story.Delete(a, b, keep_first);
}

std::shared_ptr<Story> Document::HeaderStory(size_t k, bool footer) const {
  for (size_t i = k + 1; i-- > 0;) {
    const HeaderFooter& hf = footer ? sections_[i].footer : sections_[i].header;
    if (hf.story) return hf.story;
  }
  return nullptr;  // not reached: section 0 always has its own
}

void Document::SetLinked(size_t k, bool footer, bool linked) {
  if (k == 0 || k >= sections_.size()) return;  // the first section cannot link
  HeaderFooter& hf = footer ? sections_[k].footer : sections_[k].header;
  if (linked == hf.linked) return;
  if (linked) {
    hf = {true, nullptr};
  } else {
    hf = {false, std::make_shared<Story>(*HeaderStory(k - 1, footer))};
  }
}

}  // namespace word::model
