#include "model/styles.h"

#include "qv/text.h"

namespace word::model {

ResolvedChar Resolve(const ResolvedChar& base, const CharFormat& d) {
  ResolvedChar r = base;
  if (d.font) r.font = *d.font;
  if (d.size) r.size = *d.size;
  if (d.bold) r.bold = *d.bold;
  if (d.italic) r.italic = *d.italic;
  if (d.underline) r.underline = *d.underline;
  if (d.no_proof) r.no_proof = *d.no_proof;
  return r;
}

namespace {

constexpr const char* kSerif = "Times New Roman";
constexpr const char* kSans = "Arial";

Style Make(int number, std::string id, std::string name, std::string local_name) {
  Style s;
  s.number = number;
  s.id = std::move(id);
  s.name = std::move(name);
  s.local_name = std::move(local_name);
  s.chars.font = kSerif;
  s.chars.size = 12;
  if (number != kStyleNormal) s.based_on = kStyleNormal;
  s.next = number;  // most styles continue in themselves
  return s;
}

// Heading n: the outline level, the font and the weight a blank document's
// headings have.
Style Heading(int level) {
  const std::string n = std::to_string(level);
  Style s = Make(HeadingStyle(level), "Heading" + n, "heading " + n, "Heading " + n);
  s.outline_level = level - 1;
  s.next = kStyleNormal;
  s.space_before = 12;
  s.space_after = 3;
  s.keep_with_next = level <= 4;
  struct Look {
    const char* font;
    double size;
    bool bold, italic;
  };
  static constexpr Look kLooks[] = {
      {kSans, 16, true, false},  {kSans, 14, true, true},   {kSans, 13, true, false},
      {kSerif, 14, true, false}, {kSerif, 13, true, true},  {kSerif, 11, true, false},
      {kSerif, 12, false, false}, {kSerif, 12, false, true}, {kSans, 11, false, false},
  };
  const Look& look = kLooks[level - 1];
  s.chars.font = look.font;
  s.chars.size = look.size;
  s.chars.bold = look.bold;
  s.chars.italic = look.italic;
  return s;
}

Style Toc(int level) {
  const std::string n = std::to_string(level);
  Style s = Make(TocStyle(level), "TOC" + n, "toc " + n, "TOC " + n);
  s.left_indent = 12.0 * (level - 1);
  s.next = kStyleNormal;
  return s;
}

Style HeaderFooter(int number, const char* id, const char* name) {
  Style s = Make(number, id, name, id);
  // Centre and right tabs at the middle and the right edge of a 6-inch line.
  s.tabs = {{kTabCenter, 216, kLeaderSpaces}, {kTabRight, 432, kLeaderSpaces}};
  return s;
}

Style List(int number, int level) {
  std::string id = "List", name = "List";
  if (level > 1) {
    id += std::to_string(level);
    name += ' ';
    name += std::to_string(level);
  }
  Style s = Make(number, id, name, name);
  s.left_indent = 18.0 * level;
  s.first_line_indent = -18;
  return s;
}

}  // namespace

StyleSheet StyleSheet::Default() {
  StyleSheet sheet;
  auto& v = sheet.styles_;
  Style normal = Make(kStyleNormal, "Normal", "Normal", "Normal");
  v.push_back(normal);
  for (int level = 1; level <= 9; ++level) v.push_back(Heading(level));
  for (int level = 1; level <= 9; ++level) v.push_back(Toc(level));
  v.push_back(HeaderFooter(kStyleHeader, "Header", "header"));
  v.push_back(HeaderFooter(kStyleFooter, "Footer", "footer"));
  v.push_back(List(kStyleList, 1));
  v.push_back(List(kStyleList2, 2));
  v.push_back(List(kStyleList3, 3));
  Style title = Make(kStyleTitle, "Title", "Title", "Title");
  title.chars.font = kSans;
  title.chars.size = 16;
  title.chars.bold = true;
  title.alignment = kAlignCenter;
  title.space_before = 12;
  title.space_after = 3;
  title.next = kStyleNormal;
  v.push_back(title);
  return sheet;
}

const Style* StyleSheet::Find(int number) const {
  for (const Style& s : styles_)
    if (s.number == number) return &s;
  return nullptr;
}

const Style* StyleSheet::FindByName(std::string_view name) const {
  for (const Style& s : styles_)
    if (qv::text::AsciiEqualsIgnoreCase(s.local_name, name) ||
        qv::text::AsciiEqualsIgnoreCase(s.name, name))
      return &s;
  return nullptr;
}

const Style& StyleSheet::Get(int number) const {
  const Style* s = Find(number);
  return s ? *s : styles_.front();
}

Style* StyleSheet::Mutable(int number) {
  for (Style& s : styles_)
    if (s.number == number) return &s;
  return nullptr;
}

}  // namespace word::model
