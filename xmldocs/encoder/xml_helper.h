// XmlHelper: the qvxmlmed.qvxmlhelper class.
#pragma once

#include <string>
#include <string_view>

#include "qvxmlmed/qvxmlhelper.h"

namespace qvxmlmed {

class XmlHelper final : public qv::Implements<_qvxmlhelper> {
 public:
  std::string EncodeXMLGlyphs(const std::string& vstrXML) override;
  std::string EncodeXMLElement(const std::string& vstrElementName,
                               const std::string& vstrValue) override;
  std::string EncodeXMLAttribute(const std::string& vstrAttributeName,
                                 const std::string& vstrValue) override;
};

// The replacement table applied in one pass, appended to *out.
void AppendEncodedXMLGlyphs(std::string_view text, std::string* out);

}  // namespace qvxmlmed
