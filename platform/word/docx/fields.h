// Fields, written the one way the word processor writes them: a run that
// begins the field, a run with its code, a separator run, the runs of its
// current result, and a run that ends it, every run formatted alike.
//
// A field's result may span paragraphs (a table of contents is one field
// whose result is its entries), so the field can be written in pieces:
// BeginField, the result's runs, EndField.
#pragma once

#include <string>
#include <string_view>

#include "docx/docx_writer.h"
#include "docx/run_properties.h"
#include "docx/xml_writer.h"
#include "model/objects.h"

namespace word::docx {

// The begin run, the code (" PAGE ") and the separator.
void BeginField(XmlWriter& w, const RunProperties& properties, std::string_view code);
void EndField(XmlWriter& w, const RunProperties& properties);

// A whole field whose result is one run of text.
void WriteField(XmlWriter& w, const RunProperties& properties, std::string_view code,
                std::string_view result);

// The result a field shows in the written document: the date, the time
// and the page count of `values`, `page` for a PAGE field (the page the
// field stands on), the stored result for any other field.
std::string FieldResult(const model::Field& field, const WriteContext& values, int page);

}  // namespace word::docx
