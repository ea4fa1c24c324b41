// GenericDocument: the qvxmlmed.qvXMLVorn class.
#pragma once

#include <string>

#include "documents/document_class.h"
#include "qvxmlmed/qvxmlvorn.h"

namespace qvxmlmed {

class GenericDocument final : public DocumentClass<_qvXMLVorn, DocumentCore::SelectBy::kName> {
 public:
  int32_t LoadXML(const std::string& vstrXML) override;
  int32_t Load(const std::string& vstrXMLDocName) override;
  std::string XML() override;
  void put_XMLRootNode(const qv::Variant& vvarNewValue) override;
  std::string GetElement(const std::string& vstrElementName) override;

 private:
  std::string root_prefix_;
};

}  // namespace qvxmlmed
