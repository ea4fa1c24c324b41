// Tree: one parsed XML document and the XPath context that evaluates
// expressions on it.
//
// A Tree is what a successful load produces. The document core holds the
// current one; an element list keeps the tree its nodes belong to alive, so
// that the list stays usable after the core has loaded another document.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "documents/libxml_handles.h"

namespace qvxmlmed::xml {

class Tree {
 public:
  // Parses the file at `path`, read as a local file (no URL is followed).
  // Returns nullptr when the file is missing, unreadable or not a regular
  // file, when its text is not well-formed XML with well-formed namespaces,
  // or when it has a document type declaration and does not validate
  // against it. Whitespace-only text between elements is dropped. See
  // ParseGuard for what the parser may read besides the file.
  static std::shared_ptr<Tree> FromFile(const std::string& path);
  // The same for XML text. The text is UTF-8 whatever its declaration says.
  static std::shared_ptr<Tree> FromText(std::string_view text);

  // A document that holds nothing.
  static std::shared_ptr<Tree> Empty();

  xmlDoc* doc() const { return doc_.get(); }

  // The document written out as XML text: the XML declaration when the
  // source had one (without an encoding, the text being Unicode already),
  // then every top-level node.
  std::string Serialize() const;

  // Evaluates `expr` with `context` as context node (the document when
  // null). Raises kXmlEngineFailure when evaluation fails or the result is
  // not a node-set.
  XPathObjectPtr SelectNodes(xmlXPathCompExpr* expr, xmlNode* context);

  // Keeps nodes taken out of the document alive as long as the tree, for
  // lists that still hold them.
  void Retire(std::vector<NodePtr> nodes);

  Tree(DocPtr doc, XPathContextPtr xpath);  // use FromFile / FromText

 private:
  static void OnXPathError(void* self, xmlErrorPtr error);

  DocPtr doc_;
  XPathContextPtr xpath_;
  std::string last_error_;
  std::vector<NodePtr> retired_;  // freed before the document they came from
};

}  // namespace qvxmlmed::xml
