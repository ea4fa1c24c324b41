// XPathCache: XPath 1.0 expressions compiled once per owner and reused.
//
// A per-item query runs the same expression against every item of a list;
// compiling it each time would cost more than evaluating it. Compiled
// expressions hold no reference to a document, so they stay valid across
// loads.
#pragma once

#include <string>
#include <unordered_map>

#include "documents/libxml_handles.h"

namespace qvxmlmed::xml {

class XPathCache {
 public:
  XPathCache();

  // The compiled form of `expr`. Raises kXmlEngineFailure with libxml2's
  // message when the expression is not valid XPath 1.0.
  xmlXPathCompExpr* Compile(const std::string& expr);

 private:
  static void OnError(void* self, xmlErrorPtr error);

  // Bounds the memory a caller that never repeats an expression can use.
  static constexpr size_t kMaxEntries = 256;

  XPathContextPtr context_;  // compiles only; has no document
  std::string last_error_;
  std::unordered_map<std::string, XPathCompPtr> compiled_;
};

}  // namespace qvxmlmed::xml
