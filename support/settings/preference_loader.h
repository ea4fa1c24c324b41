// PreferenceLoader: the qvhelper.PreferenceLoader class.
#pragma once

#include <string>

#include "qvhelper/preference_loader.h"
#include "settings/registry.h"

namespace qvhelper {

class PreferenceLoader final : public qv::Implements<_PreferenceLoader> {
 public:
  int32_t get_AnonymousRespondentCount() override;
  void put_AnonymousRespondentCount(int32_t vlngCount) override;
  std::string get_AppPath() override;
  std::string get_ConnectURL() override;
  std::string get_ErrorLogFileName() override;
  qv::Bool get_FTPPassiveMode() override;
  void put_FTPPassiveMode(qv::Bool vblnFTPPassiveMode) override;
  qv::Bool get_SocketTraceEnabled() override;
  void put_SocketTraceEnabled(qv::Bool vblnEnableTrace) override;
  int32_t get_PortNumber() override;
  void put_PortNumber(int32_t vlngPortNumber) override;
  std::string get_Protocol() override;
  void put_Protocol(const std::string& vstrProtocol) override;
  std::string get_ProxyHostName() override;
  int32_t get_ProxyPort() override;
  std::string get_ProxyPassword() override;
  std::string get_ProxyUser() override;
  std::string get_ProxyType() override;
  int32_t get_RespondentCategoryMasterListID() override { return 7; }
  qv::Bool get_SecureSession() override;
  void put_SecureSession(qv::Bool vblnSecureSession) override;
  int32_t get_Timeout() override;
  void put_Timeout(int32_t vlngTimeout) override;
  std::string get_WebSurveyResponseDownloadFolder() override;
  std::string get_LocalAppDataFolderPath() override;
  std::string get_AppName() override { return "Quorvel"; }

 private:
  // The registry object, pointed at value `name` of `section` under `root`.
  Registry& At(int32_t root, const char* section, const std::string& name, int32_t type);
  // Value `name` of the settings key.
  qv::Variant Read(const std::string& name, int32_t type = REG_SZ);
  void Write(const std::string& name, const qv::Variant& value, int32_t type = REG_SZ);
  // The name for the protocol in force: `ftp` when Protocol is "FTP".
  std::string ByProtocol(const char* http, const char* ftp);
  bool ReadFlag(const std::string& name);
  // The stored number; `fallback` when it is blank or 0.
  int32_t ReadNumber(const std::string& name, int32_t fallback);

  Registry registry_;
};

}  // namespace qvhelper
