#include "client/vorn_client.h"

#include "qv/dispatch.h"
#include "responses/responses.h"

namespace qvvrnmed {

namespace {

// Copies the server's answer into a client response marked as having gone
// through the transport; anything raised on the way leaves it reset.
template <class Client, class Call>
std::shared_ptr<Client> Forward(Call&& call) {
  auto response = std::make_shared<Client>();
  response->Load1();
  try {
    auto answer = call();
    response->put_Success(answer->get_Success());
    response->put_ExceptionMessage(answer->get_ExceptionMessage());
    response->put_VornConnectionMade(qv::True);
  } catch (...) {
    response->Load1();
  }
  return response;
}

}  // namespace

const qv::InterfaceInfo& _VornClient::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_VornClient>("_VornClient")
          .Method<&_VornClient::SetConnection>(
              "SetConnection",
              {"vstrRemoteHost", "vintRemotePort", "vintTimeout", "vstrProxyHost", "vintProxyPort",
               "vstrProxyUser", "vstrProxyPassword", "vblnSecure", "vblnUseWindowsProxySettings",
               "vstrUserName", "vstrPassword"})
          .Method<&_VornClient::UploadFileToSite>("UploadFileToSite",
                                                  {"vstrLocalFile", "vstrClientGUID"})
          .Method<&_VornClient::RemoveFileFromSite>("RemoveFileFromSite",
                                                    {"vstrLocalFile", "vstrClientGUID"})
          .Build();
  return info;
}

int32_t VornClient::SetConnection(const std::string& vstrRemoteHost, int16_t vintRemotePort,
                                  int16_t vintTimeout, const std::string& vstrProxyHost,
                                  int16_t vintProxyPort, const std::string& vstrProxyUser,
                                  const std::string& vstrProxyPassword, qv::Bool vblnSecure,
                                  qv::Bool vblnUseWindowsProxySettings,
                                  const std::string& vstrUserName, const std::string& vstrPassword) {
  return service_->SetConnection(vstrRemoteHost, vintRemotePort, vintTimeout, vstrProxyHost,
                                 vintProxyPort, vstrProxyUser, vstrProxyPassword, vblnSecure,
                                 vblnUseWindowsProxySettings, vstrUserName, vstrPassword);
}

std::shared_ptr<_ClientUploadFileToSiteResponse> VornClient::UploadFileToSite(
    const std::string& vstrLocalFile, const std::string& vstrClientGUID) {
  return Forward<ClientUploadFileToSiteResponse>(
      [&] { return service_->UploadFileToSite(vstrLocalFile, vstrClientGUID); });
}

std::shared_ptr<_ClientRemoveFileResponse> VornClient::RemoveFileFromSite(
    const std::string& vstrLocalFile, const std::string& vstrClientGUID) {
  return Forward<ClientRemoveFileResponse>(
      [&] { return service_->RemoveFileFromSite(vstrLocalFile, vstrClientGUID); });
}

}  // namespace qvvrnmed
