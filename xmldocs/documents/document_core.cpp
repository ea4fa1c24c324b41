#include "documents/document_core.h"

#include <limits>

#include "documents/dom_error.h"
#include "documents/node_access.h"
#include "qv/error.h"

namespace qvxmlmed {

int32_t DocumentCore::LoadFile(const std::string& path) {
  tree_ = xml::Tree::FromFile(path);
  return tree_ ? 1 : -1;
}

int32_t DocumentCore::LoadText(const std::string& text) {
  tree_ = xml::Tree::FromText(text);
  return tree_ ? 1 : -1;
}

std::string DocumentCore::Xml() const { return tree_ ? tree_->Serialize() : std::string(); }

const std::shared_ptr<xml::Tree>& DocumentCore::QueryTree() {
  if (tree_) return tree_;
  if (!empty_tree_) empty_tree_ = xml::Tree::Empty();
  return empty_tree_;
}

DocumentCore::Selection DocumentCore::SelectFirst(const std::string& expr) {
  return SelectFirstIn(*QueryTree(), expr, nullptr);
}

DocumentCore::Selection DocumentCore::SelectFirstIn(xml::Tree& tree, const std::string& expr,
                                                    xmlNode* context) {
  xmlXPathCompExpr* comp = xpath_.Compile(expr);
  Selection sel;
  sel.result = tree.SelectNodes(comp, context);
  if (const xmlNodeSet* set = sel.result->nodesetval; set && set->nodeNr > 0) sel.first = set->nodeTab[0];
  return sel;
}

std::string DocumentCore::SelectSingleNodeTypedValue(const std::string& expr) {
  return xml::TextOf(SelectFirst(expr).first);
}

std::string DocumentCore::RequiredTypedValue(const std::string& expr) {
  Selection sel = SelectFirst(expr);
  if (!sel.first) throw qv::Error::Runtime(qv::err::kObjectNotSet);
  return xml::TextOf(sel.first);
}

void DocumentCore::SetRequiredText(const std::string& expr, const std::string& value) {
  Selection sel = SelectFirst(expr);
  xmlNode* node = sel.first;
  if (!node) throw qv::Error::Runtime(qv::err::kObjectNotSet);
  // What the let takes out is freed, unless an item of the current list lies
  // inside it: then it lives as long as the tree. Asked before the nodes are
  // unlinked, while their parents still lead up to `node`.
  const bool listed = ListHoldsDescendantOf(node);
  std::vector<xml::NodePtr> removed = xml::SetText(node, value);
  if (listed) tree_->Retire(std::move(removed));
}

bool DocumentCore::ListHoldsDescendantOf(const xmlNode* node) const {
  if (!list_ || list_->tree != tree_) return false;
  for (const xmlNode* item : list_->nodes) {
    if (item == node || item->type == XML_NAMESPACE_DECL) continue;  // an xmlNs has no parent
    for (const xmlNode* up = item->parent; up; up = up->parent)
      if (up == node) return true;
  }
  return false;
}

std::string DocumentCore::TypedValueOrEmpty(const std::string& expr) {
  try {
    return SelectSingleNodeTypedValue(expr);
  } catch (const qv::Error& e) {
    if (e.number() == kXmlEngineFailure) return {};
    throw;
  }
}

int32_t DocumentCore::SelectElements(const std::string& search, SelectBy by) {
  ElementList found;
  if (by == SelectBy::kNameOrPath && search.find('/') != std::string::npos) {
    xmlXPathCompExpr* comp = xpath_.Compile(search);
    found.tree = QueryTree();
    found.owner = found.tree->SelectNodes(comp, nullptr);
    if (const xmlNodeSet* set = found.owner->nodesetval)
      found.nodes.assign(set->nodeTab, set->nodeTab + set->nodeNr);
  } else if (tree_) {
    found.tree = tree_;
    xml::AppendElementsByTagName(tree_->doc(), search, &found.nodes);
  }
  if (found.nodes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw qv::Error::Runtime(qv::err::kOverflow);
  list_ = std::move(found);
  return static_cast<int32_t>(list_->nodes.size());
}

xmlNode* DocumentCore::Item(int32_t item) const {
  if (item == std::numeric_limits<int32_t>::min()) throw qv::Error::Runtime(qv::err::kOverflow);
  const int64_t index = static_cast<int64_t>(item) - 1;
  if (!list_ || index < 0 || index >= static_cast<int64_t>(list_->nodes.size())) return nullptr;
  return list_->nodes[static_cast<size_t>(index)];
}

std::string DocumentCore::SelectElementTypedValue(int32_t item, const std::string& expr) {
  xmlNode* context = Item(item);
  if (!context) return {};  // nothing to ask: the expression is not looked at
  return xml::TextOf(SelectFirstIn(*list_->tree, expr, context).first);
}

std::string DocumentCore::SelectElementText(int32_t item) { return xml::TextOf(Item(item)); }

std::string DocumentCore::SelectElementAttribute(int32_t item, size_t index) {
  return xml::AttributeValue(Item(item), index).value_or(std::string());
}

}  // namespace qvxmlmed
