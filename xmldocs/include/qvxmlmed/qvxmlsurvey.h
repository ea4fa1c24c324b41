// qvxmlmed.qvxmlsurvey: a survey document read from a file.
//
// Shared by the document classes of this library:
//   - Loads return 1 or -1 and never raise. A load first empties the
//     document; after a failed one it holds nothing. A document with a
//     document type declaration must validate against it. Whitespace-only
//     text between elements is dropped. Loading never reaches the network
//     and never reads external entities (they stay empty).
//   - vstrSearch is an XPath 1.0 expression. A typed value is the node's
//     text: an element's is the text of all its descendants run together,
//     an attribute's its value; declared data types are not interpreted.
//   - Item numbers count from 1 over the current element list, which the
//     last successful SelectElements made and no load clears.
//   - The queries are tolerant: a missing document, list, item, node or
//     attribute gives empty text. An expression the XML engine rejects is
//     raised (qvxmlmed/document_errors.h), except where an item is missing,
//     then the expression is not looked at; item -2147483648 raises
//     overflow (6).
#pragma once

#include <cstdint>
#include <string>

#include "qv/object.h"

namespace qvxmlmed {

class _qvxmlsurvey : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7C3D1E52-2B6F-4F1A-A3C4-5E6F70810101}");
  static const qv::InterfaceInfo& Describe();

  // Loads the file at this local path (a URL is taken as a file name).
  virtual int32_t Load(const std::string& vstrXMLDocName) = 0;
  // Typed value of the first "name" child of a "survey" element anywhere in
  // the document; raises object not set (91) when there is none.
  virtual std::string Name() = 0;
  // Typed value of the first node vstrSearch selects from the document.
  virtual std::string SelectSingleNodeTypedValue(const std::string& vstrSearch) = 0;
  // Every element named vstrSearch ("*" for all), in document order, becomes
  // the current element list; returns their number. The name is taken as a
  // name also when it holds "/".
  virtual int32_t SelectElements(const std::string& vstrSearch) = 0;
  // Typed value of the first node vstrSearch selects with item vlngItem as
  // context node (an expression starting with "/" starts at the root).
  virtual std::string SelectElementTypedValue(int32_t vlngItem, const std::string& vstrSearch) = 0;
};

}  // namespace qvxmlmed
