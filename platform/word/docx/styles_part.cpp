#include "docx/styles_part.h"

#include "docx/names.h"
#include "docx/ooxml.h"
#include "docx/xml_writer.h"

namespace word::docx {

namespace {

using model::Style;

void WriteStyle(XmlWriter& w, const model::StyleSheet& sheet, const Style& s) {
  w.Start("w:style").Attr("w:type", "paragraph");
  if (s.number == model::kStyleNormal) w.Attr("w:default", "1");
  w.Attr("w:styleId", s.id);
  w.Val("w:name", s.name);
  if (s.based_on) w.Val("w:basedOn", sheet.Get(s.based_on).id);
  if (s.next != s.number) w.Val("w:next", sheet.Get(s.next).id);
  if (s.number == model::kStyleNormal || s.outline_level >= 0 || s.number == model::kStyleTitle)
    w.Empty("w:qFormat");
  w.Start("w:pPr");
  if (s.keep_with_next) w.Empty("w:keepNext");
  if (s.keep_together) w.Empty("w:keepLines");
  // Lines break across pages where they fall: the page model (and so the
  // stored page numbers) assumes no widow and orphan control.
  if (s.number == model::kStyleNormal) w.Val("w:widowControl", "0");
  if (!s.tabs.empty()) {
    w.Start("w:tabs");
    for (const model::TabStop& t : s.tabs)
      w.Start("w:tab")
          .Attr("w:val", TabName(t.alignment))
          .Attr("w:leader", LeaderName(t.leader))
          .Attr("w:pos", Twips(t.position))
          .End();
    w.End();
  }
  w.Start("w:spacing")
      .Attr("w:before", Twips(s.space_before))
      .Attr("w:after", Twips(s.space_after))
      .End();
  if (s.left_indent != 0 || s.first_line_indent != 0) {
    w.Start("w:ind").Attr("w:left", Twips(s.left_indent));
    if (s.first_line_indent < 0) w.Attr("w:hanging", Twips(-s.first_line_indent));
    else if (s.first_line_indent > 0) w.Attr("w:firstLine", Twips(s.first_line_indent));
    w.End();
  }
  if (s.alignment != model::kAlignLeft) w.Val("w:jc", AlignName(s.alignment));
  if (s.outline_level >= 0) w.Val("w:outlineLvl", s.outline_level);
  w.End();
  w.Start("w:rPr");
  w.Start("w:rFonts")
      .Attr("w:ascii", s.chars.font)
      .Attr("w:hAnsi", s.chars.font)
      .Attr("w:cs", s.chars.font)
      .End();
  w.Val("w:b", s.chars.bold ? "1" : "0");
  w.Val("w:bCs", s.chars.bold ? "1" : "0");
  w.Val("w:i", s.chars.italic ? "1" : "0");
  w.Val("w:iCs", s.chars.italic ? "1" : "0");
  if (s.outline_level == 0) w.Val("w:kern", 32L);
  w.Val("w:sz", std::lround(s.chars.size * 2));
  w.Val("w:szCs", std::lround(s.chars.size * 2));
  w.End();
  w.End();
}

}  // namespace

std::string StylesPart(const model::StyleSheet& styles) {
  XmlWriter w;
  w.Start("w:styles").Attr("xmlns:w", kNsW);
  const Style& normal = styles.Get(model::kStyleNormal);
  w.Start("w:docDefaults");
  w.Start("w:rPrDefault").Start("w:rPr");
  w.Start("w:rFonts")
      .Attr("w:ascii", normal.chars.font)
      .Attr("w:eastAsia", normal.chars.font)
      .Attr("w:hAnsi", normal.chars.font)
      .Attr("w:cs", normal.chars.font)
      .End();
  w.Val("w:sz", std::lround(normal.chars.size * 2));
  w.Val("w:szCs", std::lround(normal.chars.size * 2));
  w.Start("w:lang")
      .Attr("w:val", "en-US")
      .Attr("w:eastAsia", "en-US")
      .Attr("w:bidi", "ar-SA")
      .End();
  w.End().End();
  w.Start("w:pPrDefault").Empty("w:pPr").End();
  w.End();
  for (const Style& s : styles.all()) WriteStyle(w, styles, s);
  w.Start("w:style")
      .Attr("w:type", "character")
      .Attr("w:default", "1")
      .Attr("w:styleId", "DefaultParagraphFont");
  w.Val("w:name", "Default Paragraph Font");
  w.Val("w:uiPriority", 1L);
  w.Empty("w:semiHidden");
  w.Empty("w:unhideWhenUsed");
  w.End();
  w.End();
  return w.Finish();
}

}  // namespace word::docx
