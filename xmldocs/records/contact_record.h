// ContactRecord: the qvxmlmed.qvxmlcmicontact class.
#pragma once

#include <string>

#include "documents/document_class.h"
#include "qvxmlmed/qvxmlcmicontact.h"

namespace qvxmlmed {

class ContactRecord final : public DocumentClass<_qvxmlcmicontact, DocumentCore::SelectBy::kName> {
 public:
  // The record Load("") makes.
  static const char* const kTemplate;

  std::string get_XML() override;
  int32_t Load(const std::string& vstrXML) override;
  std::string ID() override;
  void put_FirstName(const std::string& vstrNewValue) override;
  std::string get_FirstName() override;
  void put_LastName(const std::string& vstrNewValue) override;
  std::string get_LastName() override;
  std::string get_Name() override;
  void put_Salutation(const std::string& vstrNewValue) override;
  std::string get_Salutation() override;
  void put_Title(const std::string& vstrNewValue) override;
  std::string get_Title() override;
  void put_Company(const std::string& vstrNewValue) override;
  std::string get_Company() override;
  void put_Address1(const std::string& vstrNewValue) override;
  std::string get_Address1() override;
  void put_Address2(const std::string& vstrNewValue) override;
  std::string get_Address2() override;
  void put_City(const std::string& vstrNewValue) override;
  std::string get_City() override;
  void put_State(const std::string& vstrNewValue) override;
  std::string get_State() override;
  void put_Zip(const std::string& vstrNewValue) override;
  std::string get_Zip() override;
  void put_Phone(const std::string& vstrNewValue) override;
  std::string get_Phone() override;
  void put_Fax(const std::string& vstrNewValue) override;
  std::string get_Fax() override;
  void put_Email(const std::string& vstrNewValue) override;
  std::string get_Email() override;
  void put_UserDefined1(const std::string& vstrNewValue) override;
  std::string get_UserDefined1() override;
  void put_UserDefined2(const std::string& vstrNewValue) override;
  std::string get_UserDefined2() override;
  void put_UserDefined3(const std::string& vstrNewValue) override;
  std::string get_UserDefined3() override;
  void put_UserDefined4(const std::string& vstrNewValue) override;
  std::string get_UserDefined4() override;

 private:
  std::string Field(const char* element);
  void SetField(const char* element, const std::string& value);
};

}  // namespace qvxmlmed
