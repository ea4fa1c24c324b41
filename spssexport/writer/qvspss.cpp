#include "writer/qvspss.h"

#include "qv/dispatch.h"
#include "qv/text.h"

namespace qvspsmed {

namespace {
// The module's limits, in characters.
constexpr size_t kIdCharacters = 64;
constexpr size_t kValueLabelCharacters = 60;
}  // namespace

const qv::InterfaceInfo& _qvSPSS::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_qvSPSS>("_qvSPSS")
          .Method<&_qvSPSS::CloseWrite>("CloseWrite")
          .Method<&_qvSPSS::OpenWrite>("OpenWrite", {"vstrFileName"})
          .Method<&_qvSPSS::SetIDString>("SetIDString", {"vstrID"})
          .Method<&_qvSPSS::SetVarName>("SetVarName", {"vstrName", "vlngLength"})
          .Method<&_qvSPSS::SetVarLabel>("SetVarLabel", {"vstrName", "vstrLabel"})
          .Method<&_qvSPSS::SetVarNValueLabel>("SetVarNValueLabel",
                                               {"vstrName", "vlngValue", "vstrLabel"})
          .Method<&_qvSPSS::CommitHeader>("CommitHeader")
          .Method<&_qvSPSS::SetVarPrintFormat>(
              "SetVarPrintFormat", {"vstrName", "vlngPrintType", "vlngPrintDec", "vlngPrintWidth"})
          .Method<&_qvSPSS::SetValueChar>("SetValueChar", {"vstrName", "vstrValue"})
          .Method<&_qvSPSS::SetValueNumeric>("SetValueNumeric", {"vstrName", "vlngValue"})
          .Method<&_qvSPSS::CommitCaseRecord>("CommitCaseRecord")
          .Build();
  return info;
}

qvSPSS::qvSPSS() : module_(&spssio::TheModule()) {}

qvSPSS::qvSPSS(const spssio::Module* module) : module_(module) {}

// A file the host never closed is dropped rather than left open (and its
// temporary file with it) for the life of the process. Handles are never
// reused, so a handle already closed is simply refused.
qvSPSS::~qvSPSS() {
  if (handle_ != 0) module_->spssAbandonWrite(handle_);
}

int32_t qvSPSS::CloseWrite() { return module_->spssCloseWrite(handle_); }

int32_t qvSPSS::OpenWrite(const std::string& vstrFileName) {
  // The handle of an earlier file is about to be forgotten: nobody could
  // close that file any more.
  if (handle_ != 0) module_->spssAbandonWrite(handle_);
  return module_->spssOpenWrite(vstrFileName, &handle_);
}

int32_t qvSPSS::SetIDString(const std::string& vstrID) {
  return module_->spssSetIdString(handle_, qv::text::Left(vstrID, kIdCharacters));
}

int32_t qvSPSS::SetVarName(const std::string& vstrName, int32_t vlngLength) {
  return module_->spssSetVarName(handle_, vstrName, vlngLength);
}

int32_t qvSPSS::SetVarLabel(const std::string& vstrName, const std::string& vstrLabel) {
  return module_->spssSetVarLabel(handle_, vstrName, vstrLabel);
}

int32_t qvSPSS::SetVarNValueLabel(const std::string& vstrName, int32_t vlngValue,
                                  const std::string& vstrLabel) {
  return module_->spssSetVarNValueLabel(handle_, vstrName, static_cast<double>(vlngValue),
                                        qv::text::Left(vstrLabel, kValueLabelCharacters));
}

int32_t qvSPSS::CommitHeader() { return module_->spssCommitHeader(handle_); }

int32_t qvSPSS::SetVarPrintFormat(const std::string& vstrName, int32_t vlngPrintType,
                                  int32_t vlngPrintDec, int32_t vlngPrintWidth) {
  return module_->spssSetVarPrintFormat(handle_, vstrName, vlngPrintType, vlngPrintDec,
                                        vlngPrintWidth);
}

int32_t qvSPSS::SetValueChar(const std::string& vstrName, const std::string& vstrValue) {
  double var = 0;
  if (const int rc = module_->spssGetVarHandle(handle_, vstrName, &var); rc != 0) return rc;
  return module_->spssSetValueChar(handle_, var, vstrValue);
}

int32_t qvSPSS::SetValueNumeric(const std::string& vstrName, int32_t vlngValue) {
  double var = 0;
  if (const int rc = module_->spssGetVarHandle(handle_, vstrName, &var); rc != 0) return rc;
  return module_->spssSetValueNumeric(handle_, var, static_cast<double>(vlngValue));
}

int32_t qvSPSS::CommitCaseRecord() { return module_->spssCommitCaseRecord(handle_); }

}  // namespace qvspsmed
