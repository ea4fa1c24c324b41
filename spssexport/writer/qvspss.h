// qvSPSS: the qvspsmed.qvSPSS class, a thin adapter over the I/O module.
#pragma once

#include "qvspsmed/qvspss.h"
#include "spssio/spssio.h"

namespace qvspsmed {

class qvSPSS final : public qv::Implements<_qvSPSS> {
 public:
  qvSPSS();
  // Calls `module` instead of the I/O module (tests record the calls).
  explicit qvSPSS(const spssio::Module* module);
  ~qvSPSS() override;

  int32_t CloseWrite() override;
  int32_t OpenWrite(const std::string& vstrFileName) override;
  int32_t SetIDString(const std::string& vstrID) override;
  int32_t SetVarName(const std::string& vstrName, int32_t vlngLength) override;
  int32_t SetVarLabel(const std::string& vstrName, const std::string& vstrLabel) override;
  int32_t SetVarNValueLabel(const std::string& vstrName, int32_t vlngValue,
                            const std::string& vstrLabel) override;
  int32_t CommitHeader() override;
  int32_t SetVarPrintFormat(const std::string& vstrName, int32_t vlngPrintType,
                            int32_t vlngPrintDec, int32_t vlngPrintWidth) override;
  int32_t SetValueChar(const std::string& vstrName, const std::string& vstrValue) override;
  int32_t SetValueNumeric(const std::string& vstrName, int32_t vlngValue) override;
  int32_t CommitCaseRecord() override;

 private:
  const spssio::Module* module_;
  int handle_ = 0;  // the module's file handle; 0 until OpenWrite
};

}  // namespace qvspsmed
