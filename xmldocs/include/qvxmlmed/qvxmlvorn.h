// qvxmlmed.qvXMLVorn: any XML document, loaded from text or a file, with a
// lookup of elements below a settable root element. Loads, queries and
// errors behave as told in qvxmlmed/qvxmlsurvey.h.
#pragma once

#include <cstdint>
#include <string>

#include "qv/object.h"
#include "qv/variant.h"

namespace qvxmlmed {

class _qvXMLVorn : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7C3D1E52-2B6F-4F1A-A3C4-5E6F70810102}");
  static const qv::InterfaceInfo& Describe();

  // Parses vstrXML (UTF-8, whatever its declaration says): 1 or -1.
  virtual int32_t LoadXML(const std::string& vstrXML) = 0;
  // Loads the file at this local path: 1 or -1.
  virtual int32_t Load(const std::string& vstrXMLDocName) = 0;
  // The document written out as XML text; empty text while it holds nothing.
  virtual std::string XML() = 0;
  // Write-only. The value as text (a number as its decimal text, Empty as
  // empty text; Null raises 94), every "/" removed, becomes the root prefix
  // "//" + text + "/": CONTACTS gives //CONTACTS/, A/B gives //AB/.
  virtual void put_XMLRootNode(const qv::Variant& vvarNewValue) = 0;
  // Typed value of the first node that root prefix + vstrElementName
  // (joined as they are) selects; empty text when none, and also when the
  // joined expression is not valid XPath. Before any XMLRootNode the prefix
  // is empty, so the name is looked up from the document itself.
  virtual std::string GetElement(const std::string& vstrElementName) = 0;
  virtual std::string SelectSingleNodeTypedValue(const std::string& vstrSearch) = 0;
  // By element name, as qvxmlsurvey.SelectElements.
  virtual int32_t SelectElements(const std::string& vstrSearch) = 0;
  virtual std::string SelectElementTypedValue(int32_t vlngItem, const std::string& vstrSearch) = 0;
};

}  // namespace qvxmlmed
