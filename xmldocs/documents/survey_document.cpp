#include "documents/survey_document.h"

#include "qv/dispatch.h"

namespace qvxmlmed {

const qv::InterfaceInfo& _qvxmlsurvey::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_qvxmlsurvey>("_qvxmlsurvey")
          .Method<&_qvxmlsurvey::Load>("Load", {"vstrXMLDocName"})
          .Method<&_qvxmlsurvey::Name>("Name")
          .Method<&_qvxmlsurvey::SelectSingleNodeTypedValue>("SelectSingleNodeTypedValue", {"vstrSearch"})
          .Method<&_qvxmlsurvey::SelectElements>("SelectElements", {"vstrSearch"})
          .Method<&_qvxmlsurvey::SelectElementTypedValue>("SelectElementTypedValue",
                                                           {"vlngItem", "vstrSearch"})
          .Build();
  return info;
}

int32_t SurveyDocument::Load(const std::string& vstrXMLDocName) { return core_.LoadFile(vstrXMLDocName); }

std::string SurveyDocument::Name() { return core_.RequiredTypedValue("//survey/name"); }

}  // namespace qvxmlmed
