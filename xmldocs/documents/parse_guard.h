// ParseGuard: what libxml2 may do while the document core parses.
//
// Documents come from outside (files the host names, text it was handed),
// so while a guard lives on a thread, libxml2 on that thread
//   - reports nothing: no error or warning reaches standard error or an error
//     handler that another part of the process installed, since messages can
//     quote the document and whatever it pulled in;
//   - reads no external resource but one: the external DTD subset named by
//     the document type declaration of a parser context the guard is
//     attached to, and that only from a local regular file. Network
//     addresses, external parameter entities (also those a DTD declares) and
//     external general entities are refused, so a document cannot pull a
//     file's content into its text, and a device or pipe cannot stall a load.
//
// The guard works through libxml2's process-wide external entity loader,
// which it installs once and re-installs if someone replaced it; outside a
// guard the loader hands every request to the loader it replaced.
#pragma once

#include <libxml/parser.h>

namespace qvxmlmed::xml {

class ParseGuard {
 public:
  ParseGuard();
  ~ParseGuard();
  ParseGuard(const ParseGuard&) = delete;
  ParseGuard& operator=(const ParseGuard&) = delete;

  // Lets the parser behind `ctxt` load its document's external DTD subset.
  void Attach(xmlParserCtxt* ctxt);

 private:
  friend struct GuardAccess;

  ParseGuard* outer_;  // a guard already active on this thread, if any
  bool subset_allowed_ = false;
  xmlGenericErrorFunc saved_generic_;
  void* saved_generic_ctx_;
  xmlStructuredErrorFunc saved_structured_;
  void* saved_structured_ctx_;
};

}  // namespace qvxmlmed::xml
