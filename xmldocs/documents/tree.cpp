#include "documents/tree.h"

#include <fcntl.h>
#include <libxml/uri.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "documents/dom_error.h"
#include "documents/parse_guard.h"

namespace qvxmlmed::xml {

namespace {

// No entity is left unexpanded, so libxml2's limits on expansion apply while
// parsing, not later when a query gathers text; external entities stay
// empty because ParseGuard refuses to load them. XML_PARSE_HUGE is left out
// to keep libxml2's size limits.
constexpr int kParseOptions = XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_NOBLANKS |
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

void SilentValidity(void*, const char*, ...) {}

bool Validates(xmlDoc* doc) {
  ValidCtxtPtr valid(xmlNewValidCtxt());
  if (!valid) throw OutOfMemory();
  valid->error = SilentValidity;
  valid->warning = SilentValidity;
  return xmlValidateDocument(valid.get(), doc) == 1;
}

std::shared_ptr<Tree> MakeTree(DocPtr doc) {
  XPathContextPtr xpath(xmlXPathNewContext(doc.get()));
  if (!xpath) throw OutOfMemory();
  // Keep evaluation objects for reuse: per-item queries run one expression
  // many times.
  xmlXPathContextSetCache(xpath.get(), 1, -1, 0);
  return std::make_shared<Tree>(std::move(doc), std::move(xpath));
}

std::shared_ptr<Tree> Parse(const std::function<xmlDoc*(xmlParserCtxt*)>& read) {
  DocPtr doc;
  {
    ParseGuard guard;
    ParserCtxtPtr ctxt(xmlNewParserCtxt());
    if (!ctxt) throw OutOfMemory();
    guard.Attach(ctxt.get());
    doc.reset(read(ctxt.get()));
    if (!doc || !ctxt->wellFormed || !ctxt->nsWellFormed) return nullptr;
    if (doc->intSubset && !Validates(doc.get())) return nullptr;
  }
  return MakeTree(std::move(doc));
}

struct UniqueFd {
  int fd;
  ~UniqueFd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Tree::Tree(DocPtr doc, XPathContextPtr xpath) : doc_(std::move(doc)), xpath_(std::move(xpath)) {
  xpath_->userData = this;
  xpath_->error = OnXPathError;
}

std::shared_ptr<Tree> Tree::Empty() {
  DocPtr doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  if (!doc) throw OutOfMemory();
  return MakeTree(std::move(doc));
}

std::shared_ptr<Tree> Tree::FromFile(const std::string& path) {
  // A NUL would cut the name short: the caller asked for another file.
  if (path.find('\0') != std::string::npos) return nullptr;
  // O_NONBLOCK: opening a FIFO must not wait for a writer; anything but a
  // regular file is refused below.
  UniqueFd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
  if (file.fd < 0) return nullptr;
  struct stat st;
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  // The document's URL is the base for a relative DTD name; a path is not
  // a URL until spaces, "%" and the like are escaped.
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(path, ec).string();
  XmlCharsPtr escaped(xmlPathToURI(reinterpret_cast<const xmlChar*>(absolute.c_str())));
  if (ec || !escaped) return nullptr;
  const std::string url = "file://" + std::string(reinterpret_cast<const char*>(escaped.get()));
  return Parse([&](xmlParserCtxt* ctxt) {
    return xmlCtxtReadFd(ctxt, file.fd, url.c_str(), nullptr, kParseOptions);
  });
}

std::shared_ptr<Tree> Tree::FromText(std::string_view text) {
  if (text.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  return Parse([&](xmlParserCtxt* ctxt) {
    return xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                             kParseOptions);
  });
}

std::string Tree::Serialize() const {
  std::string out;
  // libxml2 records whether there was a declaration in `standalone`:
  // -1 none, -2 one without a standalone attribute, 0 or 1 "no" or "yes".
  if (doc_->standalone != -1) {
    out = "<?xml version=\"";
    out += doc_->version ? reinterpret_cast<const char*>(doc_->version) : "1.0";
    out += '"';
    if (doc_->standalone == 1) out += " standalone=\"yes\"";
    if (doc_->standalone == 0) out += " standalone=\"no\"";
    out += "?>\n";
  }
  BufferPtr buffer(xmlBufferCreate());
  if (!buffer) throw OutOfMemory();
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL);
  if (!save) throw OutOfMemory();
  const long written = xmlSaveDoc(save, doc_.get());
  if (xmlSaveClose(save) < 0 || written < 0) throw EngineFailure("Cannot write the document out");
  out.append(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
             static_cast<size_t>(xmlBufferLength(buffer.get())));
  return out;
}

XPathObjectPtr Tree::SelectNodes(xmlXPathCompExpr* expr, xmlNode* context) {
  xpath_->node = context ? context : reinterpret_cast<xmlNode*>(doc_.get());
  last_error_.clear();
  XPathObjectPtr result;
  {
    // Some evaluation errors (an unknown function) go to the thread's
    // generic handler, standard error by default, not to the context's.
    ParseGuard quiet;
    result.reset(xmlXPathCompiledEval(expr, xpath_.get()));
  }
  if (!result) throw EngineFailure(last_error_.empty() ? "XPath evaluation failed" : last_error_);
  if (result->type != XPATH_NODESET) throw EngineFailure("Expression does not return a node set");
  return result;
}

void Tree::Retire(std::vector<NodePtr> nodes) {
  for (NodePtr& n : nodes) retired_.push_back(std::move(n));
}

void Tree::OnXPathError(void* self, xmlErrorPtr error) {
  auto* tree = static_cast<Tree*>(self);
  if (error && error->message && tree->last_error_.empty()) tree->last_error_ = error->message;
}

}  // namespace qvxmlmed::xml
