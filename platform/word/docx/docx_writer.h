// Writes a document as an Office Open XML word-processing package (.docx):
// the main document, styles, settings, one header and footer part per
// section that has its own, embedded pictures and the package's content
// types, relationships and core properties.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"

namespace word::docx {

// What the writer needs besides the document itself.
struct WriteContext {
  std::string date_text;  // the current date in the short format, for DATE results
  std::string time_text;  // the current time, for TIME results
  std::string created;    // W3C date and time for the core properties
  // From the page model, when there is one: the page of each main-story
  // paragraph's first visible text, the numbers of the table of contents'
  // entries, and the page count.
  const std::vector<int>* text_page = nullptr;
  const std::vector<int>* toc_pages = nullptr;
  int pages = 1;
};

// The package's bytes. Throws std::runtime_error when it cannot be built.
std::string BuildDocx(const model::Document& doc, const WriteContext& context);

}  // namespace word::docx
