// What the document core reads from and writes to single nodes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/libxml_handles.h"

namespace qvxmlmed::xml {

// The node's value as text: for an element or the document, the text of all
// its descendants run together (comments and processing instructions left
// out); for an attribute, its value; for a text, comment or processing
// instruction node, its content; for a namespace node, its URI. Declared
// data types are not interpreted, so this is also the node's typed value.
std::string TextOf(const xmlNode* node);

// The value of the element's attribute number `index` (from 0) in the order
// the attributes stand in the element; nothing when it has fewer, or when
// the node is not an element. Namespace declarations are not attributes.
std::optional<std::string> AttributeValue(const xmlNode* node, size_t index);

// Replaces the content of an element or attribute by `text`, stored as
// text (never parsed as markup), and returns the nodes it took out,
// unlinked, for the caller to free or keep; sets the content of a text,
// comment or processing instruction node. Raises kTextNotStorable,
// changing nothing, when `text` is not UTF-8 or holds a character XML 1.0
// cannot carry.
[[nodiscard]] std::vector<NodePtr> SetText(xmlNode* node, std::string_view text);

// Appends every element of `doc` whose qualified name is `name` ("*" for
// all), in document order.
void AppendElementsByTagName(xmlDoc* doc, std::string_view name, std::vector<xmlNode*>* out);

}  // namespace qvxmlmed::xml
