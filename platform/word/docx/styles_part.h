// "word/styles.xml": the document defaults (Normal's font and size), every
// paragraph style of the style sheet, and the default character style.
#pragma once

#include <string>

#include "model/styles.h"

namespace word::docx {

std::string StylesPart(const model::StyleSheet& styles);

}  // namespace word::docx
