// qvhelper.PreferenceLoader: the application's per-user settings.
//
// Every property reads or writes the registry at the moment it is used
// (nothing is cached), under HKEY_CURRENT_USER\Software\Quorvel\Default:
// switches as "T"/"F", numbers as decimal text, the respondent counter as a
// REG_DWORD. A blank stored value (missing, empty or spaces only) reads as
// the property's default. ConnectURL, PortNumber, SecureSession and Timeout
// use the FTP value names when Protocol is "FTP", the HTTP ones otherwise.
// Errors of the registry and of number conversions (13, a stored number
// that is not one) reach the caller unchanged.
#pragma once

#include <cstdint>
#include <string>

#include "qv/bool.h"
#include "qv/object.h"

namespace qvhelper {

// The built-in servers ConnectURL falls back to.
inline constexpr const char* kDefaultHttpServer = "www.quorvel.com";
inline constexpr const char* kDefaultFtpServer = "ftp.quorvel.com";

class _PreferenceLoader : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{5B0F3C21-7A11-4C62-8E90-2D4C0A5E0106}");
  static const qv::InterfaceInfo& Describe();

  // "AnonymousRespondentCount" (REG_DWORD); missing reads 0.
  virtual int32_t get_AnonymousRespondentCount() = 0;
  virtual void put_AnonymousRespondentCount(int32_t vlngCount) = 0;
  // The "Path" value of the App Paths key of quorvel.exe under
  // HKEY_LOCAL_MACHINE, without a trailing separator; the current folder
  // when blank.
  virtual std::string get_AppPath() = 0;
  // The server for web responses; the built-in one when blank (not stored).
  virtual std::string get_ConnectURL() = 0;
  // The local application data folder + "/" + the stored file name ("\" in
  // it read as a folder separator); "Error.log" is stored when blank.
  virtual std::string get_ErrorLogFileName() = 0;
  // "T" for any nonzero value.
  virtual qv::Bool get_FTPPassiveMode() = 0;
  virtual void put_FTPPassiveMode(qv::Bool vblnFTPPassiveMode) = 0;
  // "HTTPEnableTrace"; "T" only for True (-1).
  virtual qv::Bool get_SocketTraceEnabled() = 0;
  virtual void put_SocketTraceEnabled(qv::Bool vblnEnableTrace) = 0;
  // 80 for HTTP, 21 for FTP when blank or 0.
  virtual int32_t get_PortNumber() = 0;
  virtual void put_PortNumber(int32_t vlngPortNumber) = 0;
  // The stored text in upper case; "HTTP" when blank or neither "FTP" nor
  // "HTTP" once trimmed. Setting stores "FTP" for ftp in any case and
  // spacing, "HTTP" for anything else.
  virtual std::string get_Protocol() = 0;
  virtual void put_Protocol(const std::string& vstrProtocol) = 0;
  virtual std::string get_ProxyHostName() = 0;
  // 80 when blank or 0.
  virtual int32_t get_ProxyPort() = 0;
  virtual std::string get_ProxyPassword() = 0;
  virtual std::string get_ProxyUser() = 0;
  // "Same as Internet Explorer" when blank.
  virtual std::string get_ProxyType() = 0;
  // Always 7.
  virtual int32_t get_RespondentCategoryMasterListID() = 0;
  // "T" for any nonzero value.
  virtual qv::Bool get_SecureSession() = 0;
  virtual void put_SecureSession(qv::Bool vblnSecureSession) = 0;
  // 60 when blank or 0.
  virtual int32_t get_Timeout() = 0;
  virtual void put_Timeout(int32_t vlngTimeout) = 0;
  // "WebResponseFolder" without a trailing separator; when blank, or a
  // Windows path under "\program files\", the local application data folder
  // + "/Quorvel/WebSurveyResponses", which is then stored.
  virtual std::string get_WebSurveyResponseDownloadFolder() = 0;
  virtual std::string get_LocalAppDataFolderPath() = 0;
  // Always "Quorvel".
  virtual std::string get_AppName() = 0;
};

}  // namespace qvhelper
