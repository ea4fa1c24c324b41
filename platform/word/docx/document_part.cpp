#include "docx/document_part.h"

#include "docx/paragraphs.h"
#include "docx/sections.h"
#include "docx/xml_writer.h"

namespace word::docx {

namespace {

// The page main-story paragraph `i` starts on, from the page model when
// there is one.
int PageOf(const WriteContext& values, size_t i) {
  if (values.text_page && i < values.text_page->size()) return (*values.text_page)[i];
  return 1;
}

}  // namespace

std::string DocumentPart(StoryContext& context, const TableOfContents& toc,
                         const std::vector<HeaderFooterIds>& parts) {
  const std::vector<model::Section>& sections = context.doc.sections();
  XmlWriter w;
  StartStoryPart(w, "w:document");
  w.Start("w:body");
  size_t k = 0;  // the section of paragraph i
  const std::vector<model::Paragraph>& ps = context.doc.body().paragraphs();
  for (size_t i = 0; i < ps.size(); ++i) {
    const model::Paragraph& p = ps[i];
    const SectionEnd section{sections[k], parts[k]};
    const SectionEnd* ends = p.ends_section ? &section : nullptr;
    if (const model::TocSpec* spec = model::TocOf(p))
      toc.Write(w, context, p, *spec, ends, sections[k].page.text_width());
    else
      WriteParagraph(w, context, p, {PageOf(context.values, i), toc.BookmarkOf(i), ends});
    if (p.ends_section) ++k;
  }
  WriteSectionProperties(w, {sections.back(), parts.back()});
  w.End().End();
  return w.Finish();
}

}  // namespace word::docx
