// The bookmark around a heading that a table of contents links to and
// takes the heading's page from. It starts before the heading's first
// visible character, so that a page break in front of the heading does not
// count as the heading's page, and ends with the paragraph.
#pragma once

#include <string>
#include <utility>

#include "docx/xml_writer.h"

namespace word::docx {

class HeadingBookmark {
 public:
  HeadingBookmark() = default;  // none: writes nothing
  HeadingBookmark(long id, std::string name) : id_(id), name_(std::move(name)) {}

  // True while the bookmark still has to start.
  bool pending() const { return id_ >= 0 && !started_; }
  // Writes the start (once): before a visible character or an object.
  void Start(XmlWriter& w);
  // Writes the end at the end of the paragraph, and the start first if no
  // visible character came.
  void End(XmlWriter& w);

 private:
  long id_ = -1;
  std::string name_;
  bool started_ = false;
};

}  // namespace word::docx
