// Owning handles for the libxml2 objects the document core keeps.
//
// Every libxml2 allocation the core makes is held by one of these from the
// moment it is created, so that an exception thrown halfway through an
// operation never leaks a document, a parser or an XPath result.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <memory>

namespace qvxmlmed::xml {

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const {
    if (p) Free(p);
  }
};

// A node unlinked from its document (xmlFreeNode frees its subtree too).
// Its document must outlive it.
using NodePtr = std::unique_ptr<xmlNode, Deleter<xmlNode, xmlFreeNode>>;
using DocPtr = std::unique_ptr<xmlDoc, Deleter<xmlDoc, xmlFreeDoc>>;
using ParserCtxtPtr = std::unique_ptr<xmlParserCtxt, Deleter<xmlParserCtxt, xmlFreeParserCtxt>>;
using ValidCtxtPtr = std::unique_ptr<xmlValidCtxt, Deleter<xmlValidCtxt, xmlFreeValidCtxt>>;
using XPathContextPtr =
    std::unique_ptr<xmlXPathContext, Deleter<xmlXPathContext, xmlXPathFreeContext>>;
using XPathCompPtr = std::unique_ptr<xmlXPathCompExpr, Deleter<xmlXPathCompExpr, xmlXPathFreeCompExpr>>;
using XPathObjectPtr = std::unique_ptr<xmlXPathObject, Deleter<xmlXPathObject, xmlXPathFreeObject>>;
using BufferPtr = std::unique_ptr<xmlBuffer, Deleter<xmlBuffer, xmlBufferFree>>;

// Text that libxml2 allocated for the caller (xmlNodeGetContent and the like).
inline void FreeXmlChars(xmlChar* p) { xmlFree(p); }
using XmlCharsPtr = std::unique_ptr<xmlChar, Deleter<xmlChar, FreeXmlChars>>;

}  // namespace qvxmlmed::xml
