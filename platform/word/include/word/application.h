// Word.Application: the word-processing engine's automation object model.
//
// The engine runs in process, without a window. Its object model follows
// the word processor's published one for the members listed here: the same
// names, argument order, optional arguments and numbers (see constants.h).
// Members that return objects return a new object each time; objects stay
// usable as long as the application runs. After Quit every member of every
// object of the application raises error 462 ("The remote server machine
// does not exist or is unavailable"), as calls into an ended automation
// server do.
//
// Errors carry the source "Word" and the word processor's own numbers
// where it has one (constants.h, namespace errors).
#pragma once

#include <memory>

#include "qv/bool.h"
#include "qv/object.h"
#include "qv/variant.h"

namespace word {

class _Documents;
class _Document;
class _Options;
class _Selection;
class _Window;

class _Application : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000101}");
  static const qv::InterfaceInfo& Describe();

  // Hidden at start. Showing the application while a desktop session is
  // present ($DISPLAY or $WAYLAND_DISPLAY) opens the active document's saved
  // file in the desktop's word processor.
  virtual qv::Bool get_Visible() = 0;
  virtual void put_Visible(qv::Bool value) = 0;
  virtual std::shared_ptr<_Options> get_Options() = 0;
  virtual std::shared_ptr<_Documents> get_Documents() = 0;
  // The most recently added or activated document; 4248 when none is open.
  virtual std::shared_ptr<_Document> get_ActiveDocument() = 0;
  // The active document's selection; 4248 when no document is open.
  virtual std::shared_ptr<_Selection> get_Selection() = 0;
  // Ends the application. SaveChanges wdSaveChanges (-1) saves the
  // documents that have a file name first; otherwise nothing is saved.
  virtual void Quit(const qv::Variant& SaveChanges, const qv::Variant& OriginalFormat,
                    const qv::Variant& RouteDocument) = 0;
  // Brings the application to the front: with no window of its own, this
  // only checks that it still runs.
  virtual void Activate() = 0;
  virtual std::string get_Name() = 0;
  // The active document's window; 4248 when no document is open.
  virtual std::shared_ptr<_Window> get_ActiveWindow() = 0;
};

// Application-wide options. They start as a new installation's (fast saves
// off, spelling and grammar checked as you type) and last as long as the
// application.
class _Options : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000102}");
  static const qv::InterfaceInfo& Describe();

  virtual qv::Bool get_AllowFastSave() = 0;
  virtual void put_AllowFastSave(qv::Bool value) = 0;
  virtual qv::Bool get_CheckSpellingAsYouType() = 0;
  virtual void put_CheckSpellingAsYouType(qv::Bool value) = 0;
  virtual qv::Bool get_CheckGrammarAsYouType() = 0;
  virtual void put_CheckGrammarAsYouType(qv::Bool value) = 0;
};

class _Documents : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7D3A9E40-5C21-4B8F-A6D0-000000000103}");
  static const qv::InterfaceInfo& Describe();

  // A new blank document ("Document1", "Document2", ...), made active. Only
  // the blank template is known: a Template other than "" or "Normal"
  // raises 5152; NewTemplate True raises 4120.
  virtual std::shared_ptr<_Document> Add(const qv::Variant& Template,
                                         const qv::Variant& NewTemplate,
                                         const qv::Variant& DocumentType,
                                         const qv::Variant& Visible) = 0;
  virtual int32_t get_Count() = 0;
  // By number from 1 or by name; 5941 when there is no such document.
  virtual std::shared_ptr<_Document> Item(const qv::Variant& Index) = 0;
};

}  // namespace word
