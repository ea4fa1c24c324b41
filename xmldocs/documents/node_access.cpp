#include "documents/node_access.h"

#include <libxml/xmlstring.h>

#include "documents/dom_error.h"
#include "qv/text.h"

namespace qvxmlmed::xml {

namespace {

const char* Chars(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// XML 1.0's Char production.
bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsStorable(std::string_view text) {
  std::string copy(text);  // xmlCheckUTF8 wants a terminated string
  if (copy.find('\0') != std::string::npos) return false;
  if (!xmlCheckUTF8(reinterpret_cast<const xmlChar*>(copy.c_str()))) return false;
  for (size_t pos = 0; pos < text.size();)
    if (!IsXmlChar(qv::text::NextCodePoint(text, &pos))) return false;
  return true;
}

bool NameMatches(const xmlNode* element, std::string_view name) {
  if (name == "*") return true;
  const std::string_view local(Chars(element->name));
  if (element->ns && element->ns->prefix) {
    const std::string_view prefix(Chars(element->ns->prefix));
    return name.size() == prefix.size() + 1 + local.size() && name.substr(0, prefix.size()) == prefix &&
           name[prefix.size()] == ':' && name.substr(prefix.size() + 1) == local;
  }
  return name == local;
}

}  // namespace

std::string TextOf(const xmlNode* node) {
  if (!node) return {};
  if (node->type == XML_NAMESPACE_DECL) {
    // XPath hands namespace nodes out as xmlNs records, which share only
    // the type field with xmlNode.
    const auto* ns = reinterpret_cast<const xmlNs*>(node);
    return ns->href ? Chars(ns->href) : "";
  }
  XmlCharsPtr content(xmlNodeGetContent(node));
  return content ? Chars(content.get()) : "";
}

std::optional<std::string> AttributeValue(const xmlNode* node, size_t index) {
  if (!node || node->type != XML_ELEMENT_NODE) return std::nullopt;
  const xmlAttr* attr = node->properties;
  for (; attr && index > 0; --index) attr = attr->next;
  if (!attr) return std::nullopt;
  return TextOf(reinterpret_cast<const xmlNode*>(attr));
}

std::vector<NodePtr> SetText(xmlNode* node, std::string_view text) {
  if (!IsStorable(text))
    throw qv::Error(kTextNotStorable, "qvxmlmed",
                    "The text is not UTF-8 or holds a character that XML cannot carry");
  const std::string value(text);
  const auto* chars = reinterpret_cast<const xmlChar*>(value.c_str());
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
      xmlNode* fresh = nullptr;
      if (!value.empty()) {
        fresh = xmlNewDocText(node->doc, chars);
        if (!fresh) throw OutOfMemory();
      }
      std::vector<NodePtr> removed;
      while (xmlNode* child = node->children) {
        xmlUnlinkNode(child);
        removed.emplace_back(child);
      }
      if (fresh) xmlAddChild(node, fresh);
      return removed;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      xmlNodeSetContent(node, chars);  // stored as given for these types
      return {};
    default:
      throw EngineFailure("This node has no text to set");
  }
}

void AppendElementsByTagName(xmlDoc* doc, std::string_view name, std::vector<xmlNode*>* out) {
  if (!doc) return;
  // Depth-first walk in document order, without recursion: documents can
  // nest deeply. Only element content is entered.
  xmlNode* node = doc->children;
  while (node) {
    if (node->type == XML_ELEMENT_NODE) {
      if (NameMatches(node, name)) out->push_back(node);
      if (node->children) {
        node = node->children;
        continue;
      }
    }
    while (node && !node->next) {
      node = node->parent;
      if (node == reinterpret_cast<xmlNode*>(doc)) node = nullptr;
    }
    if (node) node = node->next;
  }
}

}  // namespace qvxmlmed::xml
