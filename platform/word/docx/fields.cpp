#include "docx/fields.h"

namespace word::docx {

namespace {

void FieldChar(XmlWriter& w, const RunProperties& properties, const char* type) {
  w.Start("w:r");
  WriteRunProperties(w, properties);
  w.Start("w:fldChar").Attr("w:fldCharType", type).End();
  w.End();
}

}  // namespace

void BeginField(XmlWriter& w, const RunProperties& properties, std::string_view code) {
  FieldChar(w, properties, "begin");
  w.Start("w:r");
  WriteRunProperties(w, properties);
  w.Start("w:instrText").Attr("xml:space", "preserve").Text(code).End();
  w.End();
  FieldChar(w, properties, "separate");
}

void EndField(XmlWriter& w, const RunProperties& properties) { FieldChar(w, properties, "end"); }

void WriteField(XmlWriter& w, const RunProperties& properties, std::string_view code,
                std::string_view result) {
  BeginField(w, properties, code);
  WriteTextRun(w, properties, result);
  EndField(w, properties);
}

std::string FieldResult(const model::Field& field, const WriteContext& values, int page) {
  switch (field.type) {
    case model::kFieldDate: return values.date_text;
    case model::kFieldTime: return values.time_text;
    case model::kFieldPage: return std::to_string(page);
    case model::kFieldNumPages: return std::to_string(values.pages);
    default: return field.result;
  }
}

}  // namespace word::docx
