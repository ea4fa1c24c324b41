#include "docx/settings_part.h"

#include "docx/ooxml.h"
#include "docx/xml_writer.h"

namespace word::docx {

std::string SettingsPart(bool update_fields_on_open) {
  XmlWriter w;
  w.Start("w:settings").Attr("xmlns:w", kNsW);
  w.Start("w:zoom").Attr("w:percent", 100L).End();
  w.Val("w:defaultTabStop", 720L);
  w.Val("w:characterSpacingControl", "doNotCompress");
  if (update_fields_on_open) w.Val("w:updateFields", "true");
  w.Start("w:compat");
  w.Start("w:compatSetting")
      .Attr("w:name", "compatibilityMode")
      .Attr("w:uri", "http://schemas.microsoft.com/office/word")
      .Attr("w:val", "15")
      .End();
  w.End();
  w.End();
  return w.Finish();
}

}  // namespace word::docx
