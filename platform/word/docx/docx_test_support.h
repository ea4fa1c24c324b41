// Tests of the writer read its output as a reader would: the package
// opened with libzip, each part parsed by libxml2 and asked XPath
// questions. Documents are built directly in the model.
#pragma once

#include <libxml/tree.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "docx/docx_writer.h"
#include "model/document.h"

namespace word::docx::testing {

class OpenedPackage {
 public:
  // Reads every part of the archive `bytes`; a broken archive fails the
  // test and leaves the package empty.
  explicit OpenedPackage(const std::string& bytes);

  // The parts' names, in the archive's order.
  const std::vector<std::string>& names() const { return names_; }
  bool Has(const std::string& name) const { return parts_.count(name) != 0; }

  // The value of XPath `expression` on part `name`: a node set as its
  // nodes' string values joined by "|" ("" when empty), anything else as
  // XPath converts it to a string ("3" for count(...), "true"). Prefixes:
  // w, r, wp, a and pic as the main parts use them, ct for the content
  // types and pr for relationships. With `at`, the expression is relative
  // to the first node that `at` selects. A missing part or node, a part
  // that is not well-formed XML or a bad expression fail the test.
  std::string Eval(const std::string& name, const std::string& expression,
                   const std::string& at = "") const;

 private:
  struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
  };

  std::vector<std::string> names_;
  std::map<std::string, std::string> parts_;
  mutable std::map<std::string, std::unique_ptr<xmlDoc, DocFree>> parsed_;
};

// A document whose main story holds no paragraph yet; Add gives it some.
model::Document EmptyDocument();

// Appends a paragraph of style `style` holding `runs` to `story`.
model::Paragraph& Add(model::Story& story, std::vector<model::Run> runs,
                      int style = model::kStyleNormal);

model::Run Text(std::string_view utf8, const model::CharFormat& format = {});
model::Run Object(model::InlineObject object, const model::CharFormat& format = {});
model::Run FieldRun(int type, std::string code, std::string result = "");

// The document written with `context`, opened again.
OpenedPackage Write(const model::Document& doc, const WriteContext& context = {});

}  // namespace word::docx::testing
