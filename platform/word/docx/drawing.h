// An inline picture: a run holding a drawing that shows an image part of
// the package at the picture's size.
#pragma once

#include "docx/run_properties.h"
#include "docx/xml_writer.h"
#include "model/objects.h"

namespace word::docx {

// `image` is the relationship id of the picture's media part; `number` its
// place among the package's pictures, which gives the drawing its id
// (unique in the whole package, headers and footers included).
void WritePicture(XmlWriter& w, const RunProperties& properties, const model::Picture& picture,
                  const std::string& image, long number);

}  // namespace word::docx
