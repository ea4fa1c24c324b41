// "word/settings.xml": view and compatibility settings, and whether the
// word processor refreshes the document's fields when it opens it (a
// document with a table of contents asks for that, so the table's entries
// and page numbers are the reader's own).
#pragma once

#include <string>

namespace word::docx {

std::string SettingsPart(bool update_fields_on_open);

}  // namespace word::docx
