// DocumentCore: the document, the current element list and the load,
// write-out and query operations that every document class of qvxmlmed is
// built on.
//
// Loads answer 1 or -1 and never raise; a failed load leaves the document
// holding nothing, and no load touches the current element list (which keeps
// the tree its items came from). Queries take XPath 1.0 expressions, each
// compiled once per object.
//
// Tolerant queries (SelectSingleNodeTypedValue, the per-item queries)
// answer empty text when something they need is missing: no document, no
// current list, no such item, no node selected, no such attribute. Other
// failures are raised (see qvxmlmed/document_errors.h): an expression the
// engine rejects, item -2147483648 (overflow, 6).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "documents/libxml_handles.h"
#include "documents/tree.h"
#include "documents/xpath_cache.h"

namespace qvxmlmed {

class DocumentCore {
 public:
  enum class SelectBy {
    kName,        // every element of that name, also when it holds "/"
    kNameOrPath,  // an XPath expression when the text holds "/", else by name
  };

  int32_t LoadFile(const std::string& path);
  int32_t LoadText(const std::string& text);

  // The document written out as XML text; empty while it holds nothing.
  std::string Xml() const;

  // Typed value, as text, of the first node `expr` selects from the
  // document; empty text when there is none.
  std::string SelectSingleNodeTypedValue(const std::string& expr);

  // Makes the elements found the current element list and returns their
  // number. A failing expression raises and keeps the previous list.
  int32_t SelectElements(const std::string& search, SelectBy by);

  // Item numbers count from 1.
  std::string SelectElementTypedValue(int32_t item, const std::string& expr);
  std::string SelectElementText(int32_t item);
  // Value of the item's attribute number `index` (0 first).
  std::string SelectElementAttribute(int32_t item, size_t index);

  // Typed value of the first node `expr` selects; raises object not set (91)
  // when there is none.
  std::string RequiredTypedValue(const std::string& expr);
  // Sets the text of the first node `expr` selects; raises 91 when there is
  // none, changing nothing.
  void SetRequiredText(const std::string& expr, const std::string& value);

  // Like SelectSingleNodeTypedValue, but an expression the engine rejects
  // also gives empty text.
  std::string TypedValueOrEmpty(const std::string& expr);

 private:
  struct ElementList {
    std::shared_ptr<xml::Tree> tree;  // the tree of the nodes; null when there are none
    xml::XPathObjectPtr owner;        // the XPath result holding the nodes, if any
    std::vector<xmlNode*> nodes;
  };

  // The first node `expr` selects from the document (null when none) and
  // the result holding it: namespace nodes live only as long as that.
  struct Selection {
    xml::XPathObjectPtr result;
    xmlNode* first = nullptr;
  };
  // Raises when the engine rejects the expression, also while the document
  // holds nothing.
  Selection SelectFirst(const std::string& expr);
  // The same in `tree`, from `context` (the document when null).
  Selection SelectFirstIn(xml::Tree& tree, const std::string& expr, xmlNode* context);
  bool ListHoldsDescendantOf(const xmlNode* node) const;
  // The item numbered `item`, or null; raises overflow for INT32_MIN.
  xmlNode* Item(int32_t item) const;

  // The tree expressions run on: the document's, or while it holds nothing
  // an empty one, so that an expression fails the same way either way.
  const std::shared_ptr<xml::Tree>& QueryTree();

  std::shared_ptr<xml::Tree> tree_;  // null while the document holds nothing
  std::shared_ptr<xml::Tree> empty_tree_;
  xml::XPathCache xpath_;
  std::optional<ElementList> list_;
};

}  // namespace qvxmlmed
