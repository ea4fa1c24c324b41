#include "http/qvhttp.h"

#include <unistd.h>

#include "net/http.h"
#include "net/trace.h"
#include "qv/dispatch.h"
#include "qv/text.h"
#include "qv/warning.h"

namespace qvsocket {

const qv::InterfaceInfo& _qvHTTP::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_qvHTTP>("_qvHTTP")
          .Method<&_qvHTTP::GetFile>("GetFile", {"vstrFile", "vstrURL"})
          .Method<&_qvHTTP::GetFiles>("GetFiles", {"vstrWSFolderName", "vstrDownloadFileName"})
          .Method<&_qvHTTP::PostFile>("PostFile", {"vstrLocalFile", "vstrUploadURL"})
          .Get<&_qvHTTP::get_Secure>("Secure")
          .Put<&_qvHTTP::put_Secure>("Secure", {"vblnSecure"})
          .Method<&_qvHTTP::EnableTrace>("EnableTrace", {"vstrTraceFile"})
          .Method<&_qvHTTP::DisableTrace>("DisableTrace")
          .Method<&_qvHTTP::SetConnection>(
              "SetConnection",
              {"vstrRemoteHost", "vintRemotePort", "vintTimeout", "vstrProxyHost", "vintProxyPort",
               "vstrProxyUser", "vstrProxyPassword", "vblnSecure", "vblnUseWindowsProxySettings",
               "vstrUserName", "vstrPassword"})
          .Build();
  return info;
}

QvHttp::QvHttp() {
  if (net::HttpInitialize() == 0) qv::ShowWarning("qvsocket", "qvHTTP library initialization failed");
}

QvHttp::~QvHttp() { net::HttpUninitialize(); }

int32_t QvHttp::SetConnection(const std::string& vstrRemoteHost, int16_t vintRemotePort,
                              int16_t vintTimeout, const std::string& vstrProxyHost,
                              int16_t vintProxyPort, const std::string& vstrProxyUser,
                              const std::string& vstrProxyPassword, qv::Bool vblnSecure,
                              qv::Bool vblnUseWindowsProxySettings,
                              const std::string& vstrUserName, const std::string& vstrPassword) {
  user_ = vstrUserName;
  password_ = vstrPassword;
  const std::string proxy_host(qv::text::Trim(vstrProxyHost));
  // A blank proxy user or password is no credential at all; a real one
  // goes on untrimmed.
  std::optional<std::string> proxy_user, proxy_password;
  if (!qv::text::Trim(vstrProxyUser).empty()) proxy_user = vstrProxyUser;
  if (!qv::text::Trim(vstrProxyPassword).empty()) proxy_password = vstrProxyPassword;
  remote_host_ = vstrRemoteHost;
  remote_port_ = vintRemotePort;
  timeout_ = vintTimeout;
  secure_ = vblnSecure;

  if (vblnUseWindowsProxySettings == qv::True) {
    proxy_type_ = net::kHttpProxySystem;
    proxy_host_.clear();
    proxy_port_ = 0;
    proxy_user_ = proxy_password_ = std::string();
  } else if (!proxy_host.empty()) {
    proxy_type_ = qv::IsTrue(secure_) ? net::kHttpProxySecure : net::kHttpProxyStandard;
    proxy_host_ = proxy_host;
    proxy_port_ = vintProxyPort;
    proxy_user_ = proxy_user;
    proxy_password_ = proxy_password;
  } else {
    proxy_type_ = net::kHttpProxyNone;
    proxy_host_.clear();
    proxy_port_ = 0;
    proxy_user_ = proxy_password_ = std::string();
  }
  options_ = qv::IsTrue(secure_) ? net::kHttpOptionSecure : 0;
  version_ = net::kHttpVersion11;

  const int32_t handle = OpenConnection();
  verified_ = handle >= 1;
  if (verified_) net::HttpDisconnect(handle);
  return handle;
}

int32_t QvHttp::OpenConnection() {
  int32_t handle;
  if (proxy_type_ == net::kHttpProxyNone)
    handle = net::HttpConnect(remote_host_, remote_port_, timeout_, options_, version_);
  else
    handle = net::HttpProxyConnect(proxy_type_, proxy_host_, proxy_port_, proxy_user_,
                                   proxy_password_, remote_host_, remote_port_, timeout_, options_,
                                   version_);
  if (handle != -1 && !user_.empty())
    net::HttpAuthenticate(handle, net::kHttpAuthBasic, user_, password_);
  return handle;
}

int32_t QvHttp::GetFile(const std::string& vstrFile, const std::string& vstrURL) {
  if (!verified_) return -1;
  const int32_t handle = OpenConnection();
  if (handle <= 0) return -1;
  const int32_t result = net::HttpGetFile(handle, vstrFile, vstrURL, 0, 0);
  net::HttpDisconnect(handle);
  return result;
}

int32_t QvHttp::GetFiles(const std::string& vstrWSFolderName,
                         const std::string& vstrDownloadFileName) {
  try {
    const std::string folder(qv::text::Trim(vstrWSFolderName));
    const std::string local(qv::text::Trim(vstrDownloadFileName));
    // The folder name is percent-encoded so that "&", "#", "?" or blanks in
    // it cannot change the request; the script decodes it to the same name.
    const std::string resource = kResponseScriptPath + net::PercentEncode(folder);
    // The old answer goes first, whether or not a new one can be fetched.
    if (!local.empty()) ::unlink(local.c_str());
    if (!verified_) return -1;
    const int32_t handle = OpenConnection();
    if (handle <= 0) return -1;
    const int32_t result = net::HttpGetFile(handle, local, resource, 0, 0);
    net::HttpDisconnect(handle);
    return result;
  } catch (...) {
    return -1;
  }
}

int32_t QvHttp::PostFile(const std::string& vstrLocalFile, const std::string& vstrUploadURL) {
  if (!verified_) return -1;
  const int32_t handle = OpenConnection();
  if (handle <= 0) return -1;
  const int32_t result = net::HttpPostFile(handle, vstrLocalFile, vstrUploadURL, "file1", 0, 0);
  net::HttpDisconnect(handle);
  return result;
}

void QvHttp::EnableTrace(const std::string& vstrTraceFile) {
  net::HttpEnableTrace(vstrTraceFile, net::trace::kAppend);
}

void QvHttp::DisableTrace() { net::HttpDisableTrace(); }

}  // namespace qvsocket
