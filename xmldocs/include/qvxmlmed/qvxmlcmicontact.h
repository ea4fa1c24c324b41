// qvxmlmed.qvxmlcmicontact: one contact record.
//
// A record is an element CONTACT whose child elements hold one field each
// as text: ID, SALUTATION, TITLE, COMPANY, FIRSTNAME, LASTNAME, ADDRESS1,
// ADDRESS2, CITY, STATE, ZIP, PHONE, FAX, EMAIL, USERDEFINED1 to
// USERDEFINED4 (upper case, matched with case). Load("") makes a new record
// holding all of them, empty, in this order.
//
// Each field property reads or writes the first element of its name that is
// a child of a CONTACT element anywhere in the document ("//CONTACT/FAX"):
// the get gives its text; the let replaces its whole content by the new
// value, stored as text ("&" and "<" are escaped when the record is written
// out). When the element is missing, get and let raise object not set (91)
// and the let changes nothing: a let never creates an element. A let raises
// 5 for text XML cannot carry (qvxmlmed/document_errors.h). Loads, queries
// and their errors behave as told in qvxmlmed/qvxmlsurvey.h.
#pragma once

#include <cstdint>
#include <string>

#include "qv/object.h"

namespace qvxmlmed {

class _qvxmlcmicontact : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7C3D1E52-2B6F-4F1A-A3C4-5E6F70810201}");
  static const qv::InterfaceInfo& Describe();

  // The record written out as XML text; empty while the document is empty.
  virtual std::string get_XML() = 0;
  // Empty text (length 0) loads a new, empty record; any other text is
  // parsed as it is (text of spaces only is not XML: -1). 1 or -1.
  virtual int32_t Load(const std::string& vstrXML) = 0;
  // The ID field; read-only (an identifier enters only through Load).
  virtual std::string ID() = 0;
  virtual std::string SelectSingleNodeTypedValue(const std::string& vstrSearch) = 0;
  // By element name, as qvxmlsurvey.SelectElements.
  virtual int32_t SelectElements(const std::string& vstrSearch) = 0;
  virtual std::string SelectElementTypedValue(int32_t vlngItem, const std::string& vstrSearch) = 0;
  virtual void put_FirstName(const std::string& vstrNewValue) = 0;
  virtual std::string get_FirstName() = 0;
  virtual void put_LastName(const std::string& vstrNewValue) = 0;
  virtual std::string get_LastName() = 0;
  // FirstName, one space and LastName, with the spaces (U+0020) at both
  // ends removed: Ann and Lee give "Ann Lee"; an empty first name gives
  // the last name alone. Raises 91 when either element is missing.
  virtual std::string get_Name() = 0;
  virtual void put_Salutation(const std::string& vstrNewValue) = 0;
  virtual std::string get_Salutation() = 0;
  virtual void put_Title(const std::string& vstrNewValue) = 0;
  virtual std::string get_Title() = 0;
  virtual void put_Company(const std::string& vstrNewValue) = 0;
  virtual std::string get_Company() = 0;
  virtual void put_Address1(const std::string& vstrNewValue) = 0;
  virtual std::string get_Address1() = 0;
  virtual void put_Address2(const std::string& vstrNewValue) = 0;
  virtual std::string get_Address2() = 0;
  virtual void put_City(const std::string& vstrNewValue) = 0;
  virtual std::string get_City() = 0;
  virtual void put_State(const std::string& vstrNewValue) = 0;
  virtual std::string get_State() = 0;
  virtual void put_Zip(const std::string& vstrNewValue) = 0;
  virtual std::string get_Zip() = 0;
  virtual void put_Phone(const std::string& vstrNewValue) = 0;
  virtual std::string get_Phone() = 0;
  virtual void put_Fax(const std::string& vstrNewValue) = 0;
  virtual std::string get_Fax() = 0;
  virtual void put_Email(const std::string& vstrNewValue) = 0;
  virtual std::string get_Email() = 0;
  virtual void put_UserDefined1(const std::string& vstrNewValue) = 0;
  virtual std::string get_UserDefined1() = 0;
  virtual void put_UserDefined2(const std::string& vstrNewValue) = 0;
  virtual std::string get_UserDefined2() = 0;
  virtual void put_UserDefined3(const std::string& vstrNewValue) = 0;
  virtual std::string get_UserDefined3() = 0;
  virtual void put_UserDefined4(const std::string& vstrNewValue) = 0;
  virtual std::string get_UserDefined4() = 0;
};

}  // namespace qvxmlmed
