#include "docx/headers_footers.h"

#include "docx/ooxml.h"
#include "docx/paragraphs.h"
#include "docx/xml_writer.h"

namespace word::docx {

namespace {

const model::HeaderFooter& Of(const model::Section& s, HeaderFooterKind kind) {
  return kind == HeaderFooterKind::kHeader ? s.header : s.footer;
}

bool HasContent(const model::Story& story) {
  for (const model::Paragraph& p : story.paragraphs())
    if (!p.runs.empty()) return true;
  return false;
}

std::string HeaderFooterPart(StoryContext& context, const model::Story& story,
                             HeaderFooterKind kind) {
  XmlWriter w;
  StartStoryPart(w, kind == HeaderFooterKind::kHeader ? "w:hdr" : "w:ftr");
  for (const model::Paragraph& p : story.paragraphs()) WriteParagraph(w, context, p, {});
  w.End();
  return w.Finish();
}

}  // namespace

const char* KindName(HeaderFooterKind kind) {
  return kind == HeaderFooterKind::kHeader ? "header" : "footer";
}

std::vector<HeaderFooterIds> WriteHeadersAndFooters(StoryContext& context) {
  const std::vector<model::Section>& sections = context.doc.sections();
  std::vector<HeaderFooterIds> ids(sections.size());
  for (HeaderFooterKind kind : kHeaderFooterKinds) {
    bool any = false;
    for (const model::Section& s : sections) {
      const model::HeaderFooter& hf = Of(s, kind);
      if (hf.story && HasContent(*hf.story)) any = true;
    }
    if (!any) continue;
    int count = 0;
    for (size_t k = 0; k < sections.size(); ++k) {
      const model::HeaderFooter& hf = Of(sections[k], kind);
      if (!hf.story) continue;
      const std::string name = KindName(kind);
      const std::string file = name + std::to_string(++count) + ".xml";
      // The relationship comes first: pictures in the part take the ids
      // after it, as they are written.
      ids[k][kind] = context.parts.Relate(name, file);
      context.parts.SetContentType("/word/" + file, std::string(kPartBase) + name + "+xml");
      std::string part = HeaderFooterPart(context, *hf.story, kind);
      context.parts.Add("word/" + file, std::move(part));
    }
  }
  return ids;
}

}  // namespace word::docx
