// qvFTP: the qvsocket.qvFTP class.
#pragma once

#include <vector>

#include "qvsocket/qvftp.h"

namespace qvsocket {

class QvFtp final : public qv::Implements<_qvFTP> {
 public:
  QvFtp();
  ~QvFtp() override;

  int32_t Connect(const std::string& vstrHostName, int32_t vlngHostPort, int32_t vlngHostTimeOut,
                  const std::string& vstrUserName, const std::string& vstrPassword,
                  const std::string& vstrAccount, qv::Bool vblnPassiveMode) override;
  void Disconnect(int32_t vlngConnection) override;
  int32_t GetFiles(const std::string& vstrDirectory) override;
  int32_t GetWSRFile(const std::string& vstrToFolderName, int32_t vlngFileNumber) override;
  std::string GetFile(const std::string& vstrToFolderName, int32_t vlngFileNumber) override;
  int16_t PutFile(const std::string& vstrLocalFile, const std::string& vstrRemoteFile,
                  int32_t vlngConnection) override;
  qv::Bool get_Secure() override { return secure_; }
  void put_Secure(qv::Bool value) override { secure_ = value; }
  void EnableTrace(const qv::Variant& vstrTraceFile) override;
  void DisableTrace() override;

  // True when a listed name may be fetched: it names a file inside the
  // target folder.
  static bool SafeListedName(const std::string& name);

 private:
  // Downloads entry `number` into `folder`; the local path, or "" on
  // failure (with the result in *result).
  std::string Fetch(const std::string& folder, int32_t number, int32_t* result);
  const std::string& Entry(int32_t number) const;

  int32_t connection_ = -1;
  std::vector<std::string> files_;  // the list, from 1 on
  int32_t count_ = 0;
  qv::Bool secure_ = qv::False;
};

}  // namespace qvsocket
