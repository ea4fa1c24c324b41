// XML documents through the document core of qvxmlmed: loaded with the
// parse guard on (no network, no external entities, no messages), then
// queried as the document classes query them.
//
// The document carries its own extra queries: the text of each processing
// instruction named "q" (<?q //item[@id='2']?>) is run as an XPath
// expression, besides a fixed set and one per element name found. Input
// that does not load is run as an expression itself.
//
// Checks besides the sanitizers: queries raise only the documented errors;
// libxml2 reports nothing through the process's error handlers; a document
// written out loads again, also after a text was set in it.
#include <libxml/tree.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "documents/document_core.h"
#include "qv/error.h"
#include "qvxmlmed/document_errors.h"

using qvxmlmed::DocumentCore;

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "xml_document: %s\n", what.c_str());
  std::abort();
}

template <class F>
void Query(F&& f, const std::string& what) {
  try {
    f();
  } catch (const qv::Error& e) {
    const int32_t n = e.number();
    if (n != qvxmlmed::kXmlEngineFailure && n != qv::err::kObjectNotSet &&
        n != qv::err::kOverflow && n != qv::err::kOutOfMemory &&
        n != qvxmlmed::kTextNotStorable)
      Fail(what + " raised " + e.ToString());
  }
}

// Element names and the "q" processing instructions, in document order.
void Collect(const xmlNode* node, std::set<std::string>* names, std::vector<std::string>* queries) {
  for (; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE && names->size() < 8)
      names->insert(reinterpret_cast<const char*>(node->name));
    if (node->type == XML_PI_NODE && node->content && queries->size() < 4 &&
        std::string(reinterpret_cast<const char*>(node->name)) == "q")
      queries->push_back(reinterpret_cast<const char*>(node->content));
    if (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE)
      Collect(node->children, names, queries);
  }
}

const char* const kQueries[] = {
    "/*",          "//*",       "//@*",           "//text()",   "/*/*[1]",
    "//*[@id]",    "count(//*)", "//comment()",   "/*/namespace::*", "//*[last()]/@*",
    "//*/..",      "string(/)", "//*[text()][2]", "/",          "//processing-instruction()"};

// What libxml2 reported through the process's handlers; the document core
// must report nothing there (its loads and queries keep quiet).
int g_reports = 0;
void CountGeneric(void*, const char*, ...) { ++g_reports; }
void CountStructured(void*, xmlErrorPtr) { ++g_reports; }

void Run(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DocumentCore doc;
  if (doc.LoadText(text) != 1) {
    if (!doc.Xml().empty()) Fail("a failed load left a document");
    // Queries on no document fail the same way as on an empty one; what
    // did not load serves as an expression, of any bytes.
    Query([&] { doc.SelectSingleNodeTypedValue("/*"); }, "query without a document");
    Query([&] { doc.SelectSingleNodeTypedValue(text.substr(0, 256)); }, "the input as a query");
    return;
  }
  const std::string written = doc.Xml();
  std::set<std::string> names;
  std::vector<std::string> queries(std::begin(kQueries), std::end(kQueries));
  // The document's element names and own queries, from a second load of
  // what it writes out (entities already expanded by the guarded load).
  const int reports = g_reports;
  xmlDocPtr raw = xmlReadMemory(written.data(), static_cast<int>(written.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  g_reports = reports;  // that parse was the fuzzer's own
  if (raw) {
    std::vector<std::string> own;
    Collect(raw->children, &names, &own);
    xmlFreeDoc(raw);
    queries.insert(queries.end(), own.begin(), own.end());
  }
  for (const std::string& name : names) queries.push_back("//" + name);

  for (const std::string& q : queries) {
    Query([&] { doc.SelectSingleNodeTypedValue(q); }, "SelectSingleNodeTypedValue " + q);
    Query([&] { doc.TypedValueOrEmpty(q); }, "TypedValueOrEmpty " + q);
    Query(
        [&] {
          const int32_t n = doc.SelectElements(q, DocumentCore::SelectBy::kNameOrPath);
          for (int32_t i : {0, 1, 2, n, n + 1, INT32_MIN}) {
            doc.SelectElementText(i);
            doc.SelectElementAttribute(i, 0);
            doc.SelectElementAttribute(i, 1);
            doc.SelectElementTypedValue(i, "@*");
            doc.SelectElementTypedValue(i, "..");
          }
        },
        "SelectElements " + q);
  }
  for (const std::string& name : names) {
    Query([&] { doc.SelectElements(name, DocumentCore::SelectBy::kName); }, "by name " + name);
  }
  // What is written out loads again, before and after a change. A document
  // type declaration may forbid the change, so only documents without one.
  DocumentCore again;
  if (again.LoadText(written) != 1) Fail("a document written out does not load again");
  if (written.find("<!DOCTYPE") == std::string::npos) {
    Query([&] { doc.SetRequiredText("/*", "new <text> & \"more\"\n"); }, "SetRequiredText /*");
    Query([&] { doc.SetRequiredText("//@*", "v'\"<&>"); }, "SetRequiredText //@*");
    // The current list still points into the changed tree.
    Query([&] { doc.SelectElementText(1); }, "item after a change");
    if (again.LoadText(doc.Xml()) != 1) Fail("a changed document does not load again");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xmlSetGenericErrorFunc(nullptr, CountGeneric);
  xmlSetStructuredErrorFunc(nullptr, CountStructured);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_reports = 0;
  Run(data, size);
  if (g_reports) Fail("libxml2 reported on the side " + std::to_string(g_reports) + " time(s)");
  return 0;
}
