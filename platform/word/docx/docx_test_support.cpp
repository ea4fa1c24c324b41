#include "docx/docx_test_support.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <zip.h>

#include "qv/text.h"

namespace word::docx::testing {

namespace {

struct ArchiveClose {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileClose {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct ContextFree {
  void operator()(xmlXPathContext* c) const { xmlXPathFreeContext(c); }
};
struct ObjectFree {
  void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); }
};
struct CharsFree {
  void operator()(xmlChar* s) const { xmlFree(s); }
};

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

std::string Str(xmlChar* s) {
  std::unique_ptr<xmlChar, CharsFree> owned(s);
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

}  // namespace

OpenedPackage::OpenedPackage(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    ADD_FAILURE() << "cannot read the package: " << zip_error_strerror(&error);
    zip_error_fini(&error);
    return;
  }
  std::unique_ptr<zip_t, ArchiveClose> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  if (!archive) {
    zip_source_free(source);
    ADD_FAILURE() << "not a zip archive: " << zip_error_strerror(&error);
    zip_error_fini(&error);
    return;
  }
  zip_error_fini(&error);
  const zip_int64_t n = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    const auto index = static_cast<zip_uint64_t>(i);
    if (zip_stat_index(archive.get(), index, 0, &st) != 0) {
      ADD_FAILURE() << "cannot read entry " << i;
      continue;
    }
    std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive.get(), index, 0));
    std::string data(st.size, '\0');
    if (!file || zip_fread(file.get(), data.data(), st.size) != static_cast<zip_int64_t>(st.size)) {
      ADD_FAILURE() << "cannot read " << st.name;
      continue;
    }
    names_.push_back(st.name);
    parts_[st.name] = std::move(data);
  }
}

std::string OpenedPackage::Eval(const std::string& name, const std::string& expression,
                                const std::string& at) const {
  auto part = parts_.find(name);
  if (part == parts_.end()) {
    ADD_FAILURE() << "no part " << name;
    return "<no part>";
  }
  auto& doc = parsed_[name];
  if (!doc) {
    doc.reset(xmlReadMemory(part->second.data(), static_cast<int>(part->second.size()),
                            name.c_str(), nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
      ADD_FAILURE() << name << " is not well-formed XML";
      return "<not XML>";
    }
  }
  std::unique_ptr<xmlXPathContext, ContextFree> context(xmlXPathNewContext(doc.get()));
  static constexpr std::pair<const char*, const char*> kNamespaces[] = {
      {"w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
      {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
      {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
      {"a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
      {"pic", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
      {"ct", "http://schemas.openxmlformats.org/package/2006/content-types"},
      {"pr", "http://schemas.openxmlformats.org/package/2006/relationships"},
  };
  for (const auto& [prefix, uri] : kNamespaces)
    xmlXPathRegisterNs(context.get(), X(prefix), X(uri));
  std::unique_ptr<xmlXPathObject, ObjectFree> place;
  if (!at.empty()) {
    place.reset(xmlXPathEvalExpression(X(at.c_str()), context.get()));
    if (!place || place->type != XPATH_NODESET || !place->nodesetval ||
        place->nodesetval->nodeNr == 0) {
      ADD_FAILURE() << "nothing at " << at << " in " << name;
      return "<nothing there>";
    }
    context->node = place->nodesetval->nodeTab[0];
  }
  std::unique_ptr<xmlXPathObject, ObjectFree> result(
      xmlXPathEvalExpression(X(expression.c_str()), context.get()));
  if (!result) {
    ADD_FAILURE() << "bad XPath: " << expression;
    return "<bad XPath>";
  }
  if (result->type != XPATH_NODESET) return Str(xmlXPathCastToString(result.get()));
  std::string joined;
  const xmlNodeSet* nodes = result->nodesetval;
  for (int i = 0; nodes && i < nodes->nodeNr; ++i) {
    if (i > 0) joined += "|";
    joined += Str(xmlNodeGetContent(nodes->nodeTab[i]));
  }
  return joined;
}

model::Document EmptyDocument() {
  model::Document doc;
  doc.body().paragraphs().clear();
  return doc;
}

model::Paragraph& Add(model::Story& story, std::vector<model::Run> runs, int style) {
  model::Paragraph& p = story.paragraphs().emplace_back();
  p.style = style;
  p.runs = std::move(runs);
  return p;
}

model::Run Text(std::string_view utf8, const model::CharFormat& format) {
  return {format, qv::text::ToUtf32(utf8), nullptr};
}

model::Run Object(model::InlineObject object, const model::CharFormat& format) {
  return {format, std::u32string(1, model::kObjectChar),
          std::make_shared<const model::InlineObject>(std::move(object))};
}

model::Run FieldRun(int type, std::string code, std::string result) {
  return Object({model::Field{type, std::move(code), std::move(result)}});
}

OpenedPackage Write(const model::Document& doc, const WriteContext& context) {
  return OpenedPackage(BuildDocx(doc, context));
}

}  // namespace word::docx::testing
