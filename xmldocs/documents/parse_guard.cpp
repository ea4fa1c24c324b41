#include "documents/parse_guard.h"

#include <libxml/SAX2.h>
#include <libxml/globals.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <optional>
#include <string>

#include "documents/libxml_handles.h"

namespace qvxmlmed::xml {

namespace {

thread_local ParseGuard* t_active = nullptr;
std::atomic<xmlExternalEntityLoader> g_previous_loader{nullptr};

void SilentGeneric(void*, const char*, ...) {}
void SilentStructured(void*, xmlErrorPtr) {}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> Unescaped(const std::string& s) {
  XmlCharsPtr unescaped(reinterpret_cast<xmlChar*>(
      xmlURIUnescapeString(s.c_str(), static_cast<int>(s.size()), nullptr)));
  if (!unescaped) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(unescaped.get()));
}

// The regular file a loader URL names, or nothing when it names anything
// else (a network address, another scheme, a device, a pipe). libxml2 hands
// the loader "file:" URLs (from a file document's base) and plain paths
// (from text documents), the latter either as written or %-escaped.
std::optional<std::string> LocalFile(const char* url) {
  std::string s(url);
  std::optional<std::string> path;
  if (s.rfind("file://", 0) == 0) {
    std::string rest = s.substr(7);
    if (rest.rfind("localhost/", 0) == 0) rest.erase(0, 9);
    if (rest.empty() || rest[0] != '/') return std::nullopt;
    path = Unescaped(rest);
  } else {
    // RFC 3986 scheme: a letter, then letters, digits, "+", "-", "."; then ":".
    if (!s.empty() && std::isalpha(static_cast<unsigned char>(s[0]))) {
      size_t i = 1;
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' ||
                              s[i] == '-' || s[i] == '.'))
        ++i;
      if (i < s.size() && s[i] == ':') return std::nullopt;
    }
    path = IsRegularFile(s) ? std::optional<std::string>(s) : Unescaped(s);
  }
  if (!path || !IsRegularFile(*path)) return std::nullopt;
  return path;
}

}  // namespace

// The hooks below reach the guard's private state.
struct GuardAccess {
  static bool TakeSubsetAllowance() {
    ParseGuard* g = t_active;
    if (!g || !g->subset_allowed_) return false;
    g->subset_allowed_ = false;  // one load: the subset itself, nothing it refers to
    return true;
  }
  static void AllowSubset(bool allowed) {
    if (ParseGuard* g = t_active) g->subset_allowed_ = allowed;
  }
};

namespace {

xmlParserInputPtr GuardedLoader(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  if (!t_active) {
    xmlExternalEntityLoader previous = g_previous_loader.load();
    return previous ? previous(url, id, ctxt) : nullptr;
  }
  if (!GuardAccess::TakeSubsetAllowance() || !url) return nullptr;
  std::optional<std::string> path = LocalFile(url);
  return path ? xmlNewInputFromFile(ctxt, path->c_str()) : nullptr;
}

void GuardedExternalSubset(void* ctx, const xmlChar* name, const xmlChar* external_id,
                           const xmlChar* system_id) {
  GuardAccess::AllowSubset(true);
  xmlSAX2ExternalSubset(ctx, name, external_id, system_id);
  GuardAccess::AllowSubset(false);
}

void EnsureLoaderInstalled() {
  static std::mutex mu;
  std::lock_guard<std::mutex> lock(mu);
  xmlInitParser();
  xmlExternalEntityLoader current = xmlGetExternalEntityLoader();
  if (current != GuardedLoader) {
    g_previous_loader.store(current);
    xmlSetExternalEntityLoader(GuardedLoader);
  }
}

}  // namespace

ParseGuard::ParseGuard() : outer_(t_active) {
  EnsureLoaderInstalled();
  // libxml2 keeps its error handlers per thread.
  saved_generic_ = xmlGenericError;
  saved_generic_ctx_ = xmlGenericErrorContext;
  saved_structured_ = xmlStructuredError;
  saved_structured_ctx_ = xmlStructuredErrorContext;
  xmlSetGenericErrorFunc(nullptr, SilentGeneric);
  xmlSetStructuredErrorFunc(nullptr, SilentStructured);
  t_active = this;
}

ParseGuard::~ParseGuard() {
  t_active = outer_;
  xmlSetStructuredErrorFunc(saved_structured_ctx_, saved_structured_);
  xmlSetGenericErrorFunc(saved_generic_ctx_, saved_generic_);
}

void ParseGuard::Attach(xmlParserCtxt* ctxt) {
  if (ctxt && ctxt->sax) ctxt->sax->externalSubset = GuardedExternalSubset;
}

}  // namespace qvxmlmed::xml
