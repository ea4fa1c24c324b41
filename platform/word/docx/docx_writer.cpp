#include "docx/docx_writer.h"

#include "docx/document_part.h"
#include "docx/headers_footers.h"
#include "docx/package.h"
#include "docx/package_parts.h"
#include "docx/settings_part.h"
#include "docx/story_context.h"
#include "docx/styles_part.h"
#include "docx/table_of_contents.h"

namespace word::docx {

std::string BuildDocx(const model::Document& doc, const WriteContext& context) {
  RelatedParts related;
  related.Relate("styles", "styles.xml");
  related.Relate("settings", "settings.xml");
  StoryContext stories{doc, context, related};
  // Headers and footers first: the main text's section properties refer
  // to their parts.
  const std::vector<HeaderFooterIds> header_footer_ids = WriteHeadersAndFooters(stories);
  const TableOfContents toc(doc);
  std::string document = DocumentPart(stories, toc, header_footer_ids);

  // The content types and relationships name every part, so they are
  // written last, but stored first.
  Package package;
  package.Add("[Content_Types].xml", related.ContentTypesPart());
  package.Add("_rels/.rels", PackageRelationshipsPart());
  package.Add("docProps/core.xml", CorePropertiesPart(context.created));
  package.Add("word/document.xml", std::move(document));
  package.Add("word/styles.xml", StylesPart(doc.styles()));
  // The word processor refreshes a table of contents when it opens the
  // document, so the reader's fonts decide its page numbers.
  package.Add("word/settings.xml", SettingsPart(toc.present()));
  package.Add("word/_rels/document.xml.rels", related.RelationshipsPart());
  for (auto& [name, data] : related.TakeParts()) package.Add(std::move(name), std::move(data));
  return package.Zip();
}

}  // namespace word::docx
