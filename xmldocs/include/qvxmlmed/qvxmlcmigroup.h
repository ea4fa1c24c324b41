// qvxmlmed.qvxmlcmigroup: one contact group record.
//
// A record is an element GROUP with the child elements ID, PARENTID (the
// identifier of the parent group), DESCRIPTION and NAME. Load("") makes a
// new record holding them, empty, in this order. The field properties work
// as those of qvxmlcmicontact, on "//GROUP/NAME" and so on. Loads, queries
// and their errors behave as told in qvxmlmed/qvxmlsurvey.h.
#pragma once

#include <cstdint>
#include <string>

#include "qv/object.h"

namespace qvxmlmed {

class _qvxmlcmigroup : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7C3D1E52-2B6F-4F1A-A3C4-5E6F70810202}");
  static const qv::InterfaceInfo& Describe();

  // The record written out as XML text; empty while the document is empty.
  virtual std::string get_XML() = 0;
  // Empty text (length 0) loads a new, empty record; any other text is
  // parsed as it is. 1 or -1.
  virtual int32_t Load(const std::string& vstrXML) = 0;
  virtual std::string SelectSingleNodeTypedValue(const std::string& vstrSearch) = 0;
  // When vstrSearch holds a "/", every node it selects as an XPath
  // expression from the document; otherwise every element of that name
  // ("*" for all). The nodes become the current element list; returns their
  // number. An expression the engine rejects raises and keeps the old list.
  virtual int32_t SelectElements(const std::string& vstrSearch) = 0;
  virtual std::string SelectElementTypedValue(int32_t vlngItem, const std::string& vstrSearch) = 0;
  // The item's text: the text of it and all its descendants run together.
  virtual std::string SelectElementText(int32_t vlngItem) = 0;
  // The value of the item's first attribute, whatever its name.
  virtual std::string SelectElementID(int32_t vlngItem) = 0;
  // The value of the item's second attribute, whatever its name.
  virtual std::string SelectElementDescription(int32_t vlngItem) = 0;
  // The ID field; read-only.
  virtual std::string ID() = 0;
  virtual void put_Name(const std::string& vstrNewValue) = 0;
  virtual std::string get_Name() = 0;
  virtual void put_ParentID(const std::string& vstrNewValue) = 0;
  virtual std::string get_ParentID() = 0;
  virtual void put_Description(const std::string& vstrNewValue) = 0;
  virtual std::string get_Description() = 0;
};

}  // namespace qvxmlmed
