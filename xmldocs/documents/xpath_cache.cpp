#include "documents/xpath_cache.h"

#include "documents/dom_error.h"
#include "documents/parse_guard.h"

namespace qvxmlmed::xml {

namespace {

bool IsXPathSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// XPath 1.0 never lets one "/" or "//" follow another, but libxml2 reads
// "///a" (or "/ //a") where a location path starts as if it were "//a".
bool HasAdjacentSlashes(const std::string& expr) {
  for (size_t i = 0; i < expr.size(); ++i) {
    const char c = expr[i];
    if (c == '"' || c == '\'') {  // a literal runs to the next same quote
      const size_t end = expr.find(c, i + 1);
      if (end == std::string::npos) return false;  // libxml2 reports that itself
      i = end;
      continue;
    }
    if (c != '/') continue;
    size_t j = i + 1;
    if (j < expr.size() && expr[j] == '/') ++j;  // the token "//"
    while (j < expr.size() && IsXPathSpace(expr[j])) ++j;
    if (j < expr.size() && expr[j] == '/') return true;
    i = j - 1;
  }
  return false;
}

}  // namespace

XPathCache::XPathCache() : context_(xmlXPathNewContext(nullptr)) {
  if (!context_) throw OutOfMemory();
  context_->userData = this;
  context_->error = OnError;
}

xmlXPathCompExpr* XPathCache::Compile(const std::string& expr) {
  if (auto it = compiled_.find(expr); it != compiled_.end()) return it->second.get();
  if (HasAdjacentSlashes(expr)) throw EngineFailure("Invalid expression");
  last_error_.clear();
  XPathCompPtr comp;
  {
    // libxml2 first tries its pattern compiler, which reports bytes that
    // are not UTF-8 through the thread's generic handler (standard error)
    // instead of the context's: the guard keeps that quiet.
    ParseGuard quiet;
    comp.reset(xmlXPathCtxtCompile(context_.get(), reinterpret_cast<const xmlChar*>(expr.c_str())));
  }
  // A NUL inside the text would cut the expression short in libxml2.
  if (!comp || expr.find('\0') != std::string::npos)
    throw EngineFailure(last_error_.empty() ? "Invalid expression" : last_error_);
  if (compiled_.size() >= kMaxEntries) compiled_.clear();
  return compiled_.emplace(expr, std::move(comp)).first->second.get();
}

void XPathCache::OnError(void* self, xmlErrorPtr error) {
  auto* cache = static_cast<XPathCache*>(self);
  if (error && error->message && cache->last_error_.empty()) cache->last_error_ = error->message;
}

}  // namespace qvxmlmed::xml
