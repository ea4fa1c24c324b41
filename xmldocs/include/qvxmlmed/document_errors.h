// Errors raised by the document classes of qvxmlmed (qvxmlsurvey,
// qvXMLVorn, qvxmlcmicontact, qvxmlcmigroup, qvxmlcmicontactlist,
// qvxmlcmigrouplist), besides the runtime's own conversion errors.
#pragma once

#include <cstdint>

namespace qvxmlmed {

// The XML engine's general failure (0x80004005): an XPath expression that
// cannot be compiled or evaluated (bad syntax, an unknown function, an
// undeclared namespace prefix), or one that gives a number, text or Boolean
// where nodes are asked for. The description is the engine's message, the
// source kXmlEngineSource. The tolerant queries pass it on, except
// qvXMLVorn.GetElement, which answers empty text.
inline constexpr int32_t kXmlEngineFailure = static_cast<int32_t>(0x80004005u);
inline constexpr const char* kXmlEngineSource = "libxml2";

// Raised with the runtime's numbers and source "qvrt":
//   91 object not set: a field property, qvxmlsurvey.Name or a let whose
//      element is missing (a let then changes nothing);
//    6 overflow: a per-item query with item number -2147483648;
//    7 out of memory.
// Raised with source "qvxmlmed":
//    5 invalid argument: a property let whose text is not valid UTF-8 or
//      holds a character XML 1.0 cannot carry (a control character other
//      than tab, line feed and carriage return); the document is unchanged,
//      since written out such text could not be loaded again.
inline constexpr int32_t kTextNotStorable = 5;

}  // namespace qvxmlmed
