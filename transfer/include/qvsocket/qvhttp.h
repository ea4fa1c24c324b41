// qvsocket.qvHTTP: HTTP transfers of survey responses and single files.
//
// The object records one set of connection settings with SetConnection,
// which also tests them by opening (and at once closing) a connection. Every
// transfer then opens a fresh connection with those settings, makes one
// request and closes it; no connection outlives a call. Results are plain
// numbers: 0 for a good transfer, -1 when no verified connection is set or
// the transfer fails (any HTTP status other than 2xx included). A download
// replaces its local file only once the whole answer has arrived.
#pragma once

#include <cstdint>
#include <string>

#include "qv/bool.h"
#include "qv/object.h"

namespace qvsocket {

// The server-relative path of the response script that GetFiles asks for a
// survey folder; the percent-encoded folder name follows it.
inline constexpr const char* kResponseScriptPath = "/CGI-BIN/QVGetWSR.asp?WS=";

class _qvHTTP : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7C4E2A10-3B5D-4F61-9A27-1E8D6C0B0101}");
  static const qv::InterfaceInfo& Describe();

  // Downloads the server resource vstrURL ("/path?query") into the local
  // file vstrFile. Arguments are used as given (not trimmed).
  virtual int32_t GetFile(const std::string& vstrFile, const std::string& vstrURL) = 0;

  // Downloads every response of the survey folder vstrWSFolderName from the
  // response script into vstrDownloadFileName, both trimmed. The old local
  // file is deleted first, even when the object holds no verified
  // connection. Never raises.
  virtual int32_t GetFiles(const std::string& vstrWSFolderName,
                           const std::string& vstrDownloadFileName) = 0;

  // Uploads vstrLocalFile to vstrUploadURL as multipart/form-data, in the
  // form field "file1" under the file's base name.
  virtual int32_t PostFile(const std::string& vstrLocalFile, const std::string& vstrUploadURL) = 0;

  // Stored only: SetConnection decides whether transfers are encrypted.
  virtual qv::Bool get_Secure() = 0;
  virtual void put_Secure(qv::Bool value) = 0;

  // Process-wide protocol trace, appended to vstrTraceFile; see the README.
  virtual void EnableTrace(const std::string& vstrTraceFile) = 0;
  virtual void DisableTrace() = 0;

  // Records and tests the connection settings. vblnUseWindowsProxySettings
  // exactly True uses the system proxy settings (the proxy environment
  // variables) and ignores the proxy arguments; otherwise a non-blank proxy
  // host selects that proxy (a tunnel through it when vblnSecure), and a
  // blank one a direct connection. A proxy user or password of blanks sends
  // none. vstrUserName, when not empty, is sent with basic authentication.
  // Returns a positive handle number when the test connection worked (it is
  // closed again at once), and a number below 1 otherwise.
  virtual int32_t SetConnection(const std::string& vstrRemoteHost, int16_t vintRemotePort,
                                int16_t vintTimeout, const std::string& vstrProxyHost,
                                int16_t vintProxyPort, const std::string& vstrProxyUser,
                                const std::string& vstrProxyPassword, qv::Bool vblnSecure,
                                qv::Bool vblnUseWindowsProxySettings,
                                const std::string& vstrUserName,
                                const std::string& vstrPassword) = 0;
};

}  // namespace qvsocket
