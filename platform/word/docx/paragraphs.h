// Paragraphs: a paragraph's properties (style, direct formatting, the
// mark's character format, the section it ends) and its runs.
#pragma once

#include "docx/heading_bookmark.h"
#include "docx/sections.h"
#include "docx/story_context.h"
#include "docx/xml_writer.h"
#include "model/story.h"

namespace word::docx {

// Where a paragraph stands: what writing it needs beyond the paragraph.
// The default is a paragraph of a header or footer.
struct ParagraphPlace {
  int page = 1;                      // the page its text starts on; PAGE fields show it
  HeadingBookmark bookmark;          // a heading the table of contents lists has one
  const SectionEnd* ends = nullptr;  // the section its mark ends, if it ends one
};

void WriteParagraph(XmlWriter& w, StoryContext& context, const model::Paragraph& p,
                    ParagraphPlace place);

// w:pPr; `ends` as in ParagraphPlace.
void WriteParagraphProperties(XmlWriter& w, const model::StyleSheet& styles,
                              const model::Paragraph& p, const SectionEnd* ends);

// Starts the root element `root` of a part that holds a story ("w:document",
// "w:hdr"), declaring the namespaces of everything a story may hold.
void StartStoryPart(XmlWriter& w, const char* root);

}  // namespace word::docx
