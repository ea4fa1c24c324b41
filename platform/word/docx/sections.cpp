#include "docx/sections.h"

#include "docx/ooxml.h"

namespace word::docx {

void WriteSectionProperties(XmlWriter& w, const SectionEnd& end) {
  const model::Section& s = end.section;
  w.Start("w:sectPr");
  for (HeaderFooterKind kind : kHeaderFooterKinds) {
    const std::string& id = end.parts[kind];
    if (id.empty()) continue;
    const std::string element = std::string("w:") + KindName(kind) + "Reference";
    w.Start(element.c_str()).Attr("w:type", "default").Attr("r:id", id).End();
  }
  static constexpr const char* kStart[] = {"continuous", "nextColumn", "nextPage", "evenPage",
                                           "oddPage"};
  if (s.start != model::kSectionNewPage && s.start >= 0 && s.start <= 4)
    w.Val("w:type", kStart[s.start]);
  const model::PageSetup& pg = s.page;
  w.Start("w:pgSz").Attr("w:w", Twips(pg.page_width)).Attr("w:h", Twips(pg.page_height));
  if (pg.page_width > pg.page_height) w.Attr("w:orient", "landscape");
  w.End();
  w.Start("w:pgMar")
      .Attr("w:top", Twips(pg.top_margin))
      .Attr("w:right", Twips(pg.right_margin))
      .Attr("w:bottom", Twips(pg.bottom_margin))
      .Attr("w:left", Twips(pg.left_margin))
      .Attr("w:header", Twips(pg.header_distance))
      .Attr("w:footer", Twips(pg.footer_distance))
      .Attr("w:gutter", 0L)
      .End();
  w.Start("w:cols").Attr("w:space", 720L).End();
  w.Start("w:docGrid").Attr("w:linePitch", 360L).End();
  w.End();
}

}  // namespace word::docx
