#include "model/toc.h"

#include "qv/text.h"

namespace word::model {

const TocSpec* TocOf(const Paragraph& p) {
  for (const Run& r : p.runs)
    if (r.object && r.object->toc()) return r.object->toc();
  return nullptr;
}

std::shared_ptr<TocSpec> FindToc(const Document& doc) {
  for (const Paragraph& p : doc.body().paragraphs())
    for (const Run& r : p.runs)
      if (r.object)
        if (auto* spec = std::get_if<std::shared_ptr<TocSpec>>(&r.object->value)) return *spec;
  return nullptr;
}

namespace {

int LevelOf(const Document& doc, const Paragraph& p, const TocSpec& spec) {
  const Style& style = doc.styles().Get(p.style);
  if (spec.use_heading_styles && style.outline_level >= 0) {
    const int level = style.outline_level + 1;
    if (level >= spec.upper_level && level <= spec.lower_level) return level;
  }
  for (const auto& [name, level] : spec.added_styles)
    if (qv::text::AsciiEqualsIgnoreCase(name, style.local_name) ||
        qv::text::AsciiEqualsIgnoreCase(name, style.name))
      return level;
  return 0;
}

std::u32string EntryText(const Paragraph& p) {
  std::u32string text;
  for (const Run& r : p.runs) {
    if (r.object) continue;
    for (char32_t c : r.text) {
      if (c == kTab) text.push_back(U' ');
      else if (c == kLineBreak) text.push_back(U' ');
      else if (c != kPageBreak && c != kColumnBreak) text.push_back(c);
    }
  }
  const size_t first = text.find_first_not_of(U' ');
  if (first == std::u32string::npos) return {};
  const size_t last = text.find_last_not_of(U' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<TocEntry> CollectTocEntries(const Document& doc, const TocSpec& spec) {
  std::vector<TocEntry> entries;
  const auto& ps = doc.body().paragraphs();
  for (size_t i = 0; i < ps.size(); ++i) {
    const Paragraph& p = ps[i];
    if (TocOf(p)) continue;
    const int level = LevelOf(doc, p, spec);
    if (level <= 0 || !p.HasVisibleText()) continue;
    std::u32string text = EntryText(p);
    if (text.empty()) continue;
    entries.push_back({i, level, std::move(text)});
  }
  return entries;
}

std::string TocBookmarkName(size_t paragraph) {
  return "_Toc" + std::to_string(100000000 + paragraph);
}

}  // namespace word::model
