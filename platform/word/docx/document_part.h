// "word/document.xml": the main story's paragraphs (a table of contents in
// place of the paragraph that holds it), each section's properties with
// the paragraph that ends it, and the last section's at the end.
#pragma once

#include <string>
#include <vector>

#include "docx/headers_footers.h"
#include "docx/story_context.h"
#include "docx/table_of_contents.h"

namespace word::docx {

// `parts[k]` are the header and footer parts section k refers to.
std::string DocumentPart(StoryContext& context, const TableOfContents& toc,
                         const std::vector<HeaderFooterIds>& parts);

}  // namespace word::docx
