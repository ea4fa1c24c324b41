// The Word boundary: the one place where the report reaches Word.
//
// A WordObject is a reference to one object of Word.Application's
// automation model (the application, its selection, a font, a view...).
// Every member is reached late bound, by name with variant arguments, the
// way an automation client drives Word: whatever is registered as
// Word.Application does the work, and nothing of an engine is linked.
// Member names and Word's numbers are Word's published ones.
//
// Every call raises qv::Error when Word reports a failure (Word's number
// and description) and error 91 ("Object variable or With block variable
// not set") on an empty reference, so that a caller's error frame sees
// one kind of failure.
#pragma once

#include <initializer_list>
#include <string_view>

#include "qv/object.h"
#include "qv/variant.h"

namespace qvofcmed {

class WordObject {
 public:
  WordObject() = default;  // empty: every call raises 91
  explicit WordObject(qv::ObjectPtr object) : object_(std::move(object)) {}

  // Creates the class registered as `progid` ("Word.Application"); raises
  // 429 when it cannot be created.
  static WordObject Create(std::string_view progid);

  bool empty() const { return object_ == nullptr; }
  // Drops the reference (the object lives on while others hold it).
  void Release() { object_.reset(); }

  // The object a member gives: app.Object("Selection"),
  // panes.Object("Item", {2}). Raises 13 when the member gives no object.
  WordObject Object(std::string_view member, std::initializer_list<qv::Variant> args = {}) const;
  // The value of a property.
  qv::Variant Get(std::string_view property) const;
  // Assigns a property.
  void Set(std::string_view property, qv::Variant value) const;
  // Calls a method; arguments left off at the end are omitted (the
  // member's defaults apply), qv::Variant::Missing() omits one in between.
  qv::Variant Call(std::string_view method, std::initializer_list<qv::Variant> args = {}) const;

 private:
  qv::Object& Target() const;

  qv::ObjectPtr object_;
};

}  // namespace qvofcmed
