// What writing the paragraphs of a story (the main text, a header, a
// footer) draws on besides the paragraphs themselves.
#pragma once

#include "docx/docx_writer.h"
#include "docx/package_parts.h"
#include "model/document.h"

namespace word::docx {

struct StoryContext {
  const model::Document& doc;   // its styles and sections
  const WriteContext& values;   // what computed fields show
  RelatedParts& parts;          // takes the pictures, as they are written
};

}  // namespace word::docx
