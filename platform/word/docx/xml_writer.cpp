#include "docx/xml_writer.h"

#include <new>
#include <stdexcept>
#include <string>

namespace word::docx {

namespace {
const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
}  // namespace

XmlWriter::XmlWriter() {
  buffer_ = xmlBufferCreate();
  if (!buffer_) throw std::bad_alloc();
  writer_ = xmlNewTextWriterMemory(buffer_, 0);
  if (!writer_) {
    xmlBufferFree(buffer_);
    throw std::bad_alloc();
  }
  Check(xmlTextWriterStartDocument(writer_, "1.0", "UTF-8", "yes"));
}

XmlWriter::~XmlWriter() {
  xmlFreeTextWriter(writer_);
  xmlBufferFree(buffer_);
}

void XmlWriter::Check(int rc) {
  if (rc < 0) throw std::runtime_error("cannot write XML");
}

XmlWriter& XmlWriter::Start(const char* name) {
  Check(xmlTextWriterStartElement(writer_, X(name)));
  return *this;
}

XmlWriter& XmlWriter::Attr(const char* name, std::string_view value) {
  const std::string v(value);
  Check(xmlTextWriterWriteAttribute(writer_, X(name), X(v.c_str())));
  return *this;
}

XmlWriter& XmlWriter::Attr(const char* name, long value) {
  return Attr(name, std::to_string(value));
}

XmlWriter& XmlWriter::Text(std::string_view text) {
  const std::string v(text);
  Check(xmlTextWriterWriteString(writer_, X(v.c_str())));
  return *this;
}

XmlWriter& XmlWriter::End() {
  Check(xmlTextWriterEndElement(writer_));
  return *this;
}

XmlWriter& XmlWriter::Val(const char* name, std::string_view value) {
  return Start(name).Attr("w:val", value).End();
}

XmlWriter& XmlWriter::Val(const char* name, long value) {
  return Val(name, std::to_string(value));
}

XmlWriter& XmlWriter::Empty(const char* name) { return Start(name).End(); }

std::string XmlWriter::Finish() {
  Check(xmlTextWriterEndDocument(writer_));
  Check(xmlTextWriterFlush(writer_));
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_)),
                     static_cast<size_t>(xmlBufferLength(buffer_)));
}

}  // namespace word::docx
