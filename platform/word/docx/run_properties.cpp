#include "docx/run_properties.h"

#include <cmath>

#include "docx/names.h"

namespace word::docx {

void WriteRunProperties(XmlWriter& w, const RunProperties& properties) {
  const model::CharFormat& f = properties.format;
  const bool any =
      f.font || f.size || f.bold || f.italic || f.underline || f.no_proof || properties.web_hidden;
  if (!any) return;
  w.Start("w:rPr");
  if (f.font)
    w.Start("w:rFonts")
        .Attr("w:ascii", *f.font)
        .Attr("w:hAnsi", *f.font)
        .Attr("w:cs", *f.font)
        .End();
  if (f.bold) {
    w.Val("w:b", *f.bold ? "1" : "0");
    w.Val("w:bCs", *f.bold ? "1" : "0");
  }
  if (f.italic) {
    w.Val("w:i", *f.italic ? "1" : "0");
    w.Val("w:iCs", *f.italic ? "1" : "0");
  }
  if (f.no_proof) w.Val("w:noProof", *f.no_proof ? "1" : "0");
  if (properties.web_hidden) w.Empty("w:webHidden");
  if (f.size) {
    w.Val("w:sz", std::lround(*f.size * 2));
    w.Val("w:szCs", std::lround(*f.size * 2));
  }
  if (f.underline) w.Val("w:u", UnderlineName(*f.underline));
  w.End();
}

void WriteTextRun(XmlWriter& w, const RunProperties& properties, std::string_view text) {
  w.Start("w:r");
  WriteRunProperties(w, properties);
  w.Start("w:t").Attr("xml:space", "preserve").Text(text).End();
  w.End();
}

}  // namespace word::docx
