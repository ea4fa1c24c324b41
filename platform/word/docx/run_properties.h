// A run's properties (w:rPr) and the simplest run, one of plain text.
#pragma once

#include <string_view>

#include "docx/xml_writer.h"
#include "model/format.h"

namespace word::docx {

struct RunProperties {
  model::CharFormat format;  // direct formatting; unset properties are the style's
  bool web_hidden = false;   // not shown in web layout (a contents entry's page number)
};

// Writes w:rPr with the properties set, in the order the file format
// requires; nothing when none is set.
void WriteRunProperties(XmlWriter& w, const RunProperties& properties);

// A run of `text`, spaces kept as they are.
void WriteTextRun(XmlWriter& w, const RunProperties& properties, std::string_view text);

}  // namespace word::docx
