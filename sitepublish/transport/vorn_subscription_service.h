// VornSubscriptionService: the client's private transport to the Vorn
// hosting site.
//
// It creates, by programmatic name at run time, one qvhelper.PreferenceLoader
// (for the folders, the application name and the trace switch), one
// qvhelper.Logger (for the errors it catches) and one qvsocket.qvHTTP (for
// the requests), and releases them with itself. Whatever of them cannot be
// created stays missing; calls that need it then fail as errors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qv/bool.h"
#include "qv/error.h"
#include "qvhelper/logger.h"
#include "qvhelper/preference_loader.h"
#include "qvsocket/qvhttp.h"
#include "qvvrnmed/responses.h"

namespace qvvrnmed {

// The site's two scripts.
inline constexpr const char* kUploadScript = "/CGI-BIN/QVUpload.asp?";
inline constexpr const char* kRemoveScript = "/CGI-BIN/QVRemove.asp?";

class VornSubscriptionService {
 public:
  // Creates the three objects and reads the preferences; no step's failure
  // stops the next.
  VornSubscriptionService();
  // Releases the HTTP client, then the preference loader, then the logger.
  ~VornSubscriptionService();
  VornSubscriptionService(const VornSubscriptionService&) = delete;
  VornSubscriptionService& operator=(const VornSubscriptionService&) = delete;

  // Deletes the site answer file, then returns qvHTTP.SetConnection's
  // result (0 when it cannot be asked). Raises nothing.
  int32_t SetConnection(const std::string& vstrRemoteHost, int16_t vintRemotePort,
                        int16_t vintTimeout, const std::string& vstrProxyHost,
                        int16_t vintProxyPort, const std::string& vstrProxyUser,
                        const std::string& vstrProxyPassword, qv::Bool vblnSecure,
                        qv::Bool vblnUseWindowsProxySettings, const std::string& vstrUserName,
                        const std::string& vstrPassword);

  // Posts the file; Success 1 when qvHTTP.PostFile returns 0, else -1 with
  // "UploadFileToSite failed". Raises nothing: errors are logged.
  std::shared_ptr<_ServerUploadFileToSiteResponse> UploadFileToSite(
      const std::string& vstrLocalFile, const std::string& vstrClientGUID);
  // Asks the remove script, saving its answer in the site answer file.
  std::shared_ptr<_ServerRemoveFileResponse> RemoveFileFromSite(const std::string& vstrLocalFile,
                                                                const std::string& vstrClientGUID);

  // The local file the remove script's answer goes to.
  const std::string& site_answer_file() const { return site_answer_file_; }
  bool trace() const { return trace_; }

 private:
  void LoadPreferences();
  // The application's folder under the local application data folder.
  std::string AppFolder();
  // Hands `e` to the logger with its source extended by
  // ".VornSubscriptionService." + `operation`.
  void Log(const qv::Error& e, const char* operation);
  // The steps both transfers share: the trace around the request, the
  // request, and a response of class R. `request` is the transfer itself.
  template <class R, class Request>
  std::shared_ptr<R> Transfer(const char* operation, const std::string& resource,
                              Request&& request);

  std::shared_ptr<qvhelper::_PreferenceLoader> preferences_;
  std::shared_ptr<qvhelper::_Logger> logger_;
  std::shared_ptr<qvsocket::_qvHTTP> http_;
  std::string site_answer_file_;
  bool trace_ = false;
};


}  // namespace qvvrnmed
