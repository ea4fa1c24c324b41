// GroupRecord: the qvxmlmed.qvxmlcmigroup class.
#pragma once

#include <string>

#include "documents/document_class.h"
#include "qvxmlmed/qvxmlcmigroup.h"

namespace qvxmlmed {

class GroupRecord final : public DocumentClass<_qvxmlcmigroup, DocumentCore::SelectBy::kNameOrPath> {
 public:
  // The record Load("") makes.
  static const char* const kTemplate;

  std::string get_XML() override;
  int32_t Load(const std::string& vstrXML) override;
  std::string SelectElementText(int32_t vlngItem) override;
  std::string SelectElementID(int32_t vlngItem) override;
  std::string SelectElementDescription(int32_t vlngItem) override;
  std::string ID() override;
  void put_Name(const std::string& vstrNewValue) override;
  std::string get_Name() override;
  void put_ParentID(const std::string& vstrNewValue) override;
  std::string get_ParentID() override;
  void put_Description(const std::string& vstrNewValue) override;
  std::string get_Description() override;
};

}  // namespace qvxmlmed
