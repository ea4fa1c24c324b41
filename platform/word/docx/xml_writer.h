// A small RAII wrapper over libxml2's text writer that builds one XML part
// in memory. Text and attribute values are escaped by libxml2; characters
// that XML 1.0 cannot hold never reach it (the model drops them on input).
#pragma once

#include <libxml/xmlwriter.h>

#include <string>
#include <string_view>

namespace word::docx {

class XmlWriter {
 public:
  XmlWriter();  // starts the document: version 1.0, UTF-8, standalone
  ~XmlWriter();
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;

  XmlWriter& Start(const char* name);
  XmlWriter& Attr(const char* name, std::string_view value);
  XmlWriter& Attr(const char* name, long value);
  XmlWriter& Text(std::string_view text);
  XmlWriter& End();
  // <name val="value"/>, the shape of most property elements.
  XmlWriter& Val(const char* name, std::string_view value);
  XmlWriter& Val(const char* name, long value);
  XmlWriter& Empty(const char* name);

  // Closes every open element and returns the part.
  std::string Finish();

 private:
  static void Check(int rc);

  xmlBufferPtr buffer_ = nullptr;
  xmlTextWriterPtr writer_ = nullptr;
};

}  // namespace word::docx
