// qvHTTP: the qvsocket.qvHTTP class.
#pragma once

#include <optional>

#include "qvsocket/qvhttp.h"

namespace qvsocket {

class QvHttp final : public qv::Implements<_qvHTTP> {
 public:
  QvHttp();
  ~QvHttp() override;

  int32_t GetFile(const std::string& vstrFile, const std::string& vstrURL) override;
  int32_t GetFiles(const std::string& vstrWSFolderName,
                   const std::string& vstrDownloadFileName) override;
  int32_t PostFile(const std::string& vstrLocalFile, const std::string& vstrUploadURL) override;
  qv::Bool get_Secure() override { return secure_; }
  void put_Secure(qv::Bool value) override { secure_ = value; }
  void EnableTrace(const std::string& vstrTraceFile) override;
  void DisableTrace() override;
  int32_t SetConnection(const std::string& vstrRemoteHost, int16_t vintRemotePort,
                        int16_t vintTimeout, const std::string& vstrProxyHost,
                        int16_t vintProxyPort, const std::string& vstrProxyUser,
                        const std::string& vstrProxyPassword, qv::Bool vblnSecure,
                        qv::Bool vblnUseWindowsProxySettings, const std::string& vstrUserName,
                        const std::string& vstrPassword) override;

  // The proxy type SetConnection chose (0 none, 1 proxy, 2 secure proxy,
  // 3 system settings), for tests.
  int16_t proxy_type() const { return proxy_type_; }
  const std::optional<std::string>& proxy_user() const { return proxy_user_; }
  const std::optional<std::string>& proxy_password() const { return proxy_password_; }

 private:
  // A connection with the stored settings: a handle, or -1.
  int32_t OpenConnection();

  std::string remote_host_;
  int16_t remote_port_ = 0;
  int16_t timeout_ = 0;
  std::string user_, password_;
  qv::Bool secure_ = qv::False;
  int32_t options_ = 0;
  int32_t version_ = 0;
  int16_t proxy_type_ = 0;
  std::string proxy_host_;
  int16_t proxy_port_ = 0;
  std::optional<std::string> proxy_user_ = std::string();
  std::optional<std::string> proxy_password_ = std::string();
  bool verified_ = false;
};

}  // namespace qvsocket
