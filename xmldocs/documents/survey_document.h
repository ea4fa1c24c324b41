// SurveyDocument: the qvxmlmed.qvxmlsurvey class.
#pragma once

#include "documents/document_class.h"
#include "qvxmlmed/qvxmlsurvey.h"

namespace qvxmlmed {

class SurveyDocument final : public DocumentClass<_qvxmlsurvey, DocumentCore::SelectBy::kName> {
 public:
  int32_t Load(const std::string& vstrXMLDocName) override;
  std::string Name() override;
};

}  // namespace qvxmlmed
