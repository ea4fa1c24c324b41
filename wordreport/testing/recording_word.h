// A stand-in for Word.Application in tests of the report library: it
// creates the real engine (libword.so, by path) and hands every call
// through to it, writing each one down in order, and can make a chosen
// call fail as Word would.
//
// Calls are written as
//     Selection.TypeText("Q1")          a method, with its arguments
//     Font.Bold = 9999998&              a property assigned
//     View.Type -> 3&                   a property read, with its value
// Objects are named by their interface without the underscore; values
// carry the host languages' type marks (16-bit 5%, 32-bit 5&, double 5#,
// True/False, "text", <Range> for an object, <omitted> for an argument
// left out; omitted arguments at the end are not written). Properties
// that give objects (Selection, Font, ...) are not written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qv/object.h"

namespace qvofcmed_testing {

class Recorder {
 public:
  // The calls so far, and forgetting them.
  const std::vector<std::string>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }
  // Makes the next call whose text starts with `prefix` raise `number`
  // with `description` (source "Word") instead of reaching the engine,
  // after letting `skip` such calls through. The rule is used up then.
  void FailOn(std::string prefix, int32_t number, std::string description, int skip = 0);

  // The engine's own application object behind the stand-in.
  const qv::ObjectPtr& engine() const { return engine_; }

  // Used by the stand-in.
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  void CheckFailure(const std::string& call);
  void set_engine(qv::ObjectPtr app) { engine_ = std::move(app); }

 private:
  struct Rule {
    std::string prefix;
    int32_t number;
    std::string description;
    int skip;
  };
  std::vector<std::string> calls_;
  std::vector<Rule> rules_;
  qv::ObjectPtr engine_;
};

// Registers the stand-in as the library "Word" of this process; every
// Word.Application created from now on records into the recorder returned
// (one recorder, replaced by the next installation).
std::shared_ptr<Recorder> InstallRecordingWord();
// Registers a library "Word" without an Application class: creating
// Word.Application fails as when no engine is installed.
void InstallMissingWord();
// Puts the real engine back.
void RestoreWord();

}  // namespace qvofcmed_testing
