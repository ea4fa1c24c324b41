// qvvrnmed.VornClient: puts files on the Vorn hosting site and takes them
// off again.
//
// The client forwards each call to its private transport, which creates
// qvhelper.PreferenceLoader, qvhelper.Logger and qvsocket.qvHTTP by name
// when the client is created. Calls:
//   SetConnection(...)  the connection settings, as qvHTTP.SetConnection
//                       takes them; returns its result (positive: the
//                       server was reached). It first deletes the site
//                       answer file (LocalAppDataFolderPath/AppName/
//                       download.txt).
//   UploadFileToSite(file, guid)    POST /CGI-BIN/QVUpload.asp?CG=guid&FILE1=file
//                                   with the file as form field "file1"
//   RemoveFileFromSite(file, guid)  GET /CGI-BIN/QVRemove.asp?CG=guid&file1=file,
//                                   the answer saved in the site answer file
// The query values are percent-encoded; the server decodes them to the
// same text. A transfer that fails, or that raises an error in the
// transport, gives Success -1 and the operation's message; errors raised in
// the transport are logged with Logger.LogError, their source extended by
// ".VornSubscriptionService.<operation>". With SocketTraceEnabled True when
// the client was created, each transfer is traced to
// LocalAppDataFolderPath/AppName/Trace.log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qv/bool.h"
#include "qv/object.h"
#include "qvvrnmed/responses.h"

namespace qvvrnmed {

class _VornClient : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4F0100}");
  static const qv::InterfaceInfo& Describe();

  virtual int32_t SetConnection(const std::string& vstrRemoteHost, int16_t vintRemotePort,
                                int16_t vintTimeout, const std::string& vstrProxyHost,
                                int16_t vintProxyPort, const std::string& vstrProxyUser,
                                const std::string& vstrProxyPassword, qv::Bool vblnSecure,
                                qv::Bool vblnUseWindowsProxySettings,
                                const std::string& vstrUserName,
                                const std::string& vstrPassword) = 0;
  virtual std::shared_ptr<_ClientUploadFileToSiteResponse> UploadFileToSite(
      const std::string& vstrLocalFile, const std::string& vstrClientGUID) = 0;
  virtual std::shared_ptr<_ClientRemoveFileResponse> RemoveFileFromSite(
      const std::string& vstrLocalFile, const std::string& vstrClientGUID) = 0;
};

}  // namespace qvvrnmed
