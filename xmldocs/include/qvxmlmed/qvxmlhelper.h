// qvxmlmed.qvxmlhelper: escapes text for XML that the host puts together.
#pragma once

#include <string>

#include "qv/object.h"

namespace qvxmlmed {

// EncodeXMLGlyphs replaces & ' > < " with their entities and flattens the
// accented Latin letters of U+00C0 to U+00FD to plain letters (É -> E,
// æ -> a); every other character passes unchanged. Text already escaped is
// escaped again. None of the members fails.
class _qvxmlhelper : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7C3D1E52-2B6F-4F1A-A3C4-5E6F70810301}");
  static const qv::InterfaceInfo& Describe();

  virtual std::string EncodeXMLGlyphs(const std::string& vstrXML) = 0;
  // "<N>V</N>" with N and V encoded; never the short empty-element form.
  virtual std::string EncodeXMLElement(const std::string& vstrElementName,
                                       const std::string& vstrValue) = 0;
  // " N=\"V\"" with N and V encoded; the result begins with a space.
  virtual std::string EncodeXMLAttribute(const std::string& vstrAttributeName,
                                         const std::string& vstrValue) = 0;
};

}  // namespace qvxmlmed
