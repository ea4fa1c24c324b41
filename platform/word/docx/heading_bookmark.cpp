#include "docx/heading_bookmark.h"

namespace word::docx {

void HeadingBookmark::Start(XmlWriter& w) {
  if (!pending()) return;
  w.Start("w:bookmarkStart").Attr("w:id", id_).Attr("w:name", name_).End();
  started_ = true;
}

void HeadingBookmark::End(XmlWriter& w) {
  if (id_ < 0) return;
  Start(w);
  w.Start("w:bookmarkEnd").Attr("w:id", id_).End();
}

}  // namespace word::docx
