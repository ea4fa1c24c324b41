#include "docx/drawing.h"

#include "docx/ooxml.h"

namespace word::docx {

void WritePicture(XmlWriter& w, const RunProperties& properties, const model::Picture& pic,
                  const std::string& image, long number) {
  const long cx = Emu(pic.width), cy = Emu(pic.height);
  const std::string name = "Picture " + std::to_string(number);
  w.Start("w:r");
  WriteRunProperties(w, properties);
  w.Start("w:drawing");
  w.Start("wp:inline").Attr("distT", 0L).Attr("distB", 0L).Attr("distL", 0L).Attr("distR", 0L);
  w.Start("wp:extent").Attr("cx", cx).Attr("cy", cy).End();
  w.Start("wp:effectExtent").Attr("l", 0L).Attr("t", 0L).Attr("r", 0L).Attr("b", 0L).End();
  w.Start("wp:docPr").Attr("id", number).Attr("name", name).Attr("descr", pic.file_name).End();
  w.Start("wp:cNvGraphicFramePr")
      .Start("a:graphicFrameLocks")
      .Attr("noChangeAspect", "1")
      .End()
      .End();
  w.Start("a:graphic").Start("a:graphicData").Attr("uri", kNsPic);
  w.Start("pic:pic");
  w.Start("pic:nvPicPr");
  w.Start("pic:cNvPr").Attr("id", 0L).Attr("name", pic.file_name).End();
  w.Empty("pic:cNvPicPr");
  w.End();
  w.Start("pic:blipFill");
  w.Start("a:blip").Attr("r:embed", image).End();
  w.Start("a:stretch").Empty("a:fillRect").End();
  w.End();
  w.Start("pic:spPr");
  w.Start("a:xfrm");
  w.Start("a:off").Attr("x", 0L).Attr("y", 0L).End();
  w.Start("a:ext").Attr("cx", cx).Attr("cy", cy).End();
  w.End();
  w.Start("a:prstGeom").Attr("prst", "rect").Empty("a:avLst").End();
  w.End();
  w.End();              // pic:pic
  w.End().End();        // graphicData, graphic
  w.End().End().End();  // inline, drawing, r
}

}  // namespace word::docx
