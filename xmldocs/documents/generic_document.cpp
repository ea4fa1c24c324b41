#include "documents/generic_document.h"

#include <algorithm>

#include "qv/dispatch.h"

namespace qvxmlmed {

const qv::InterfaceInfo& _qvXMLVorn::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_qvXMLVorn>("_qvXMLVorn")
          .Method<&_qvXMLVorn::LoadXML>("LoadXML", {"vstrXML"})
          .Method<&_qvXMLVorn::Load>("Load", {"vstrXMLDocName"})
          .Method<&_qvXMLVorn::XML>("XML")
          .Put<&_qvXMLVorn::put_XMLRootNode>("XMLRootNode", {"vvarNewValue"})
          .Method<&_qvXMLVorn::GetElement>("GetElement", {"vstrElementName"})
          .Method<&_qvXMLVorn::SelectSingleNodeTypedValue>("SelectSingleNodeTypedValue", {"vstrSearch"})
          .Method<&_qvXMLVorn::SelectElements>("SelectElements", {"vstrSearch"})
          .Method<&_qvXMLVorn::SelectElementTypedValue>("SelectElementTypedValue",
                                                         {"vlngItem", "vstrSearch"})
          .Build();
  return info;
}

int32_t GenericDocument::LoadXML(const std::string& vstrXML) { return core_.LoadText(vstrXML); }

int32_t GenericDocument::Load(const std::string& vstrXMLDocName) { return core_.LoadFile(vstrXMLDocName); }

std::string GenericDocument::XML() { return core_.Xml(); }

void GenericDocument::put_XMLRootNode(const qv::Variant& vvarNewValue) {
  std::string name = vvarNewValue.ToString();  // raises for Null
  name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
  root_prefix_ = "//" + name + "/";
}

std::string GenericDocument::GetElement(const std::string& vstrElementName) {
  return core_.TypedValueOrEmpty(root_prefix_ + vstrElementName);
}

}  // namespace qvxmlmed
