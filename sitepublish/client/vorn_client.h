// VornClient: the qvvrnmed.VornClient class, a thin shell over its
// transport.
#pragma once

#include <memory>

#include "qvvrnmed/vorn_client.h"
#include "transport/vorn_subscription_service.h"

namespace qvvrnmed {

class VornClient final : public qv::Implements<_VornClient> {
 public:
  VornClient() : service_(std::make_unique<VornSubscriptionService>()) {}

  int32_t SetConnection(const std::string& vstrRemoteHost, int16_t vintRemotePort,
                        int16_t vintTimeout, const std::string& vstrProxyHost,
                        int16_t vintProxyPort, const std::string& vstrProxyUser,
                        const std::string& vstrProxyPassword, qv::Bool vblnSecure,
                        qv::Bool vblnUseWindowsProxySettings, const std::string& vstrUserName,
                        const std::string& vstrPassword) override;
  std::shared_ptr<_ClientUploadFileToSiteResponse> UploadFileToSite(
      const std::string& vstrLocalFile, const std::string& vstrClientGUID) override;
  std::shared_ptr<_ClientRemoveFileResponse> RemoveFileFromSite(
      const std::string& vstrLocalFile, const std::string& vstrClientGUID) override;

  VornSubscriptionService& service() { return *service_; }

 private:
  std::unique_ptr<VornSubscriptionService> service_;
};

}  // namespace qvvrnmed
