// A section's properties (w:sectPr): the header and footer parts it refers
// to, how it starts, its page size and margins. The paragraph whose mark
// ends a section stores them in its properties; the last section's end
// the main document's body.
#pragma once

#include "docx/headers_footers.h"
#include "docx/xml_writer.h"
#include "model/document.h"

namespace word::docx {

struct SectionEnd {
  const model::Section& section;
  const HeaderFooterIds& parts;  // the header and footer parts it refers to
};

void WriteSectionProperties(XmlWriter& w, const SectionEnd& end);

}  // namespace word::docx
