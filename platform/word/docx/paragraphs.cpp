#include "docx/paragraphs.h"

#include <cmath>
#include <utility>

#include "docx/names.h"
#include "docx/ooxml.h"
#include "docx/run_properties.h"
#include "docx/runs.h"
#include "model/shading.h"

namespace word::docx {

namespace {

void WriteBorders(XmlWriter& w, const model::Borders& b) {
  w.Start("w:pBdr");
  const std::pair<const char*, double> sides[] = {
      {"w:top", b.top}, {"w:left", b.left}, {"w:bottom", b.bottom}, {"w:right", b.right}};
  for (const auto& [side, space] : sides) {
    w.Start(side)
        .Attr("w:val", "single")
        .Attr("w:sz", 4L)
        .Attr("w:space", std::lround(space))
        .Attr("w:color", "auto");
    if (b.shadow) w.Attr("w:shadow", "1");
    w.End();
  }
  w.End();
}

}  // namespace

void WriteParagraph(XmlWriter& w, StoryContext& context, const model::Paragraph& p,
                    ParagraphPlace place) {
  w.Start("w:p");
  WriteParagraphProperties(w, context.doc.styles(), p, place.ends);
  const std::string& style_font = context.doc.styles().Get(p.style).chars.font;
  for (const model::Run& r : p.runs)
    WriteRun(w, context, r, r.format.font.value_or(style_font), place.page, place.bookmark);
  place.bookmark.End(w);
  w.End();
}

void WriteParagraphProperties(XmlWriter& w, const model::StyleSheet& styles,
                              const model::Paragraph& p, const SectionEnd* ends) {
  const model::ParaFormat& f = p.format;
  w.Start("w:pPr");
  if (p.style != model::kStyleNormal) w.Val("w:pStyle", styles.Get(p.style).id);
  if (f.keep_with_next) w.Val("w:keepNext", *f.keep_with_next ? "1" : "0");
  if (f.keep_together) w.Val("w:keepLines", *f.keep_together ? "1" : "0");
  if (f.page_break_before) w.Val("w:pageBreakBefore", *f.page_break_before ? "1" : "0");
  if (f.borders.enabled) WriteBorders(w, f.borders);
  if (f.shading_texture) {
    // The automation layer only keeps textures that have a pattern.
    const char* pattern = model::ShadingPattern(*f.shading_texture);
    w.Start("w:shd")
        .Attr("w:val", pattern ? pattern : "clear")
        .Attr("w:color", "auto")
        .Attr("w:fill", "auto")
        .End();
  }
  if (f.space_before || f.space_after) {
    w.Start("w:spacing");
    if (f.space_before) w.Attr("w:before", Twips(*f.space_before));
    if (f.space_after) w.Attr("w:after", Twips(*f.space_after));
    w.End();
  }
  if (f.left_indent || f.first_line_indent) {
    w.Start("w:ind");
    if (f.left_indent) w.Attr("w:left", Twips(*f.left_indent));
    if (f.first_line_indent) {
      if (*f.first_line_indent < 0) w.Attr("w:hanging", Twips(-*f.first_line_indent));
      else w.Attr("w:firstLine", Twips(*f.first_line_indent));
    }
    w.End();
  }
  if (f.alignment) w.Val("w:jc", AlignName(*f.alignment));
  WriteRunProperties(w, {p.mark});
  if (ends) WriteSectionProperties(w, *ends);
  w.End();
}

void StartStoryPart(XmlWriter& w, const char* root) {
  w.Start(root)
      .Attr("xmlns:w", kNsW)
      .Attr("xmlns:r", kNsR)
      .Attr("xmlns:wp", kNsWp)
      .Attr("xmlns:a", kNsA)
      .Attr("xmlns:pic", kNsPic);
}

}  // namespace word::docx
