// qvspsmed.qvSPSS: writes survey data as an SPSS system file.
//
// The host opens a file, declares the variables with their labels, value
// labels and print formats, commits the dictionary, writes the cases one at
// a time and closes the file:
//
//   auto spss = qv::CreateObject<qvspsmed::_qvSPSS>("qvspsmed.qvSPSS");
//   spss->OpenWrite("/data/survey.sav");
//   spss->SetVarName("q1", 0);                  // numeric
//   spss->SetVarName("comment", 200);           // string of 200 bytes
//   spss->SetVarLabel("q1", "Satisfaction");
//   spss->SetVarNValueLabel("q1", 5, "Very satisfied");
//   spss->CommitHeader();
//   spss->SetValueNumeric("q1", 5);
//   spss->SetValueChar("comment", "Great service");
//   spss->CommitCaseRecord();
//   spss->CloseWrite();
//
// Every member returns the I/O module's result code unchanged: 0 success,
// a positive code for an error, a negative one for a warning (see
// spssio/spssio.h and the README's table). The class raises no errors of
// its own and checks no calling order: the module does.
//
// The file appears under its name only when CloseWrite succeeds. A file
// still open when the object is released, or when OpenWrite opens another,
// is dropped, and an existing file of that name is kept.
#pragma once

#include <cstdint>
#include <string>

#include "qv/object.h"

namespace qvspsmed {

class _qvSPSS : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{6C1D4E82-3B5F-4A27-9C13-7E2F5A6B0101}");
  static const qv::InterfaceInfo& Describe();

  // Finishes the file and puts it in place. The stored handle stays.
  virtual int32_t CloseWrite() = 0;
  // Creates the file (".zsav": zlib-compressed) and stores its handle.
  virtual int32_t OpenWrite(const std::string& vstrFileName) = 0;
  // The file label: the first 64 characters of `vstrID`.
  virtual int32_t SetIDString(const std::string& vstrID) = 0;
  // Declares a variable: length 0 numeric, 1 to 32767 a string that wide.
  virtual int32_t SetVarName(const std::string& vstrName, int32_t vlngLength) = 0;
  // The variable's label, passed whole.
  virtual int32_t SetVarLabel(const std::string& vstrName, const std::string& vstrLabel) = 0;
  // A label for one value of a numeric variable: its first 60 characters.
  virtual int32_t SetVarNValueLabel(const std::string& vstrName, int32_t vlngValue,
                                    const std::string& vstrLabel) = 0;
  // Fixes the dictionary.
  virtual int32_t CommitHeader() = 0;
  // Format type code, decimals and width (in that order).
  virtual int32_t SetVarPrintFormat(const std::string& vstrName, int32_t vlngPrintType,
                                    int32_t vlngPrintDec, int32_t vlngPrintWidth) = 0;
  // Values of the current case, the variable found by name on each call.
  virtual int32_t SetValueChar(const std::string& vstrName, const std::string& vstrValue) = 0;
  virtual int32_t SetValueNumeric(const std::string& vstrName, int32_t vlngValue) = 0;
  // Writes the current case.
  virtual int32_t CommitCaseRecord() = 0;
};

}  // namespace qvspsmed
