#include "transport/vorn_subscription_service.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "qv/component.h"
#include "qv/error_object.h"
#include "qv/text.h"
#include "responses/responses.h"

namespace qvvrnmed {

namespace {

// The object, or the error a call on a missing object raises.
template <class T>
T& Use(const std::shared_ptr<T>& object) {
  if (!object) throw qv::Error::Runtime(qv::err::kObjectNotSet);
  return *object;
}

// Runs `step`, turning whatever it throws into a qv::Error for `failed`.
// Returns whether the step ran to its end.
template <class Step, class Failed>
bool Try(Step&& step, Failed&& failed) {
  try {
    step();
    return true;
  } catch (const qv::Error& e) {
    failed(e);
  } catch (const std::bad_alloc&) {
    failed(qv::Error::Runtime(qv::err::kOutOfMemory));
  } catch (const std::exception& e) {
    failed(qv::Error(static_cast<int32_t>(0x80004005), "qvvrnmed", e.what()));
  }
  return false;
}

void Ignore(const qv::Error&) {}

}  // namespace

VornSubscriptionService::VornSubscriptionService() {
  Try([&] { preferences_ = qv::CreateObject<qvhelper::_PreferenceLoader>("qvhelper.PreferenceLoader"); },
      Ignore);
  Try([&] { logger_ = qv::CreateObject<qvhelper::_Logger>("qvhelper.Logger"); }, Ignore);
  LoadPreferences();
  Try([&] { http_ = qv::CreateObject<qvsocket::_qvHTTP>("qvsocket.qvHTTP"); }, Ignore);
}

VornSubscriptionService::~VornSubscriptionService() {
  http_.reset();
  preferences_.reset();
  logger_.reset();
}

std::string VornSubscriptionService::AppFolder() {
  qvhelper::_PreferenceLoader& p = Use(preferences_);
  return p.get_LocalAppDataFolderPath() + "/" + p.get_AppName();
}

void VornSubscriptionService::LoadPreferences() {
  // The first failing read ends the routine; what follows stays unset.
  Try(
      [&] {
        qvhelper::_PreferenceLoader& p = Use(preferences_);
        p.get_AppPath();  // read, as the application always did, but not needed here
        const std::string folder = AppFolder();
        site_answer_file_ = folder + "/download.txt";
        // A new installation has no application folder yet; the site answer
        // file and the trace go there.
        mkdir(folder.c_str(), 0700);
        p.get_ProxyHostName();
        p.get_ProxyPort();
        p.get_ProxyUser();
        p.get_ProxyPassword();
        trace_ = qv::IsTrue(p.get_SocketTraceEnabled());
      },
      Ignore);
}

void VornSubscriptionService::Log(const qv::Error& e, const char* operation) {
  Try(
      [&] {
        qv::ObjectPtr error = qv::MakeErrorObject(qv::Error(
            e.number(), e.source() + ".VornSubscriptionService." + operation, e.description()));
        Use(logger_).LogError(error);
      },
      Ignore);
}

int32_t VornSubscriptionService::SetConnection(
    const std::string& vstrRemoteHost, int16_t vintRemotePort, int16_t vintTimeout,
    const std::string& vstrProxyHost, int16_t vintProxyPort, const std::string& vstrProxyUser,
    const std::string& vstrProxyPassword, qv::Bool vblnSecure,
    qv::Bool vblnUseWindowsProxySettings, const std::string& vstrUserName,
    const std::string& vstrPassword) {
  int32_t result = 0;
  // A missing file is no error.
  if (!site_answer_file_.empty()) unlink(site_answer_file_.c_str());
  Try(
      [&] {
        result = Use(http_).SetConnection(vstrRemoteHost, vintRemotePort, vintTimeout,
                                          vstrProxyHost, vintProxyPort, vstrProxyUser,
                                          vstrProxyPassword, vblnSecure,
                                          vblnUseWindowsProxySettings, vstrUserName, vstrPassword);
      },
      Ignore);
  return result;
}

template <class R, class Request>
std::shared_ptr<R> VornSubscriptionService::Transfer(const char* operation,
                                                     const std::string& resource,
                                                     Request&& request) {
  // Every step runs; an error is logged and the next step follows.
  auto log = [&](const qv::Error& e) { Log(e, operation); };
  auto response = std::make_shared<R>();
  if (trace_) Try([&] { Use(http_).EnableTrace(AppFolder() + "/Trace.log"); }, log);
  int32_t result = 0;
  // A transfer that raised did not succeed: it counts as failed.
  if (!Try([&] { result = request(Use(http_), resource); }, log)) result = -1;
  if (result != 0) {
    response->put_Success(-1);
    response->put_ExceptionMessage(std::string(operation) + " failed");
  } else {
    response->put_Success(1);
    response->put_ExceptionMessage("");
  }
  if (trace_) Try([&] { Use(http_).DisableTrace(); }, log);
  return response;
}

std::shared_ptr<_ServerUploadFileToSiteResponse> VornSubscriptionService::UploadFileToSite(
    const std::string& vstrLocalFile, const std::string& vstrClientGUID) {
  const std::string resource = std::string(kUploadScript) + "CG=" +
                               qv::text::PercentEncode(vstrClientGUID) + "&FILE1=" +
                               qv::text::PercentEncode(vstrLocalFile);
  return Transfer<ServerUploadFileToSiteResponse>(
      "UploadFileToSite", resource, [&](qvsocket::_qvHTTP& http, const std::string& r) {
        return http.PostFile(vstrLocalFile, r);
      });
}

std::shared_ptr<_ServerRemoveFileResponse> VornSubscriptionService::RemoveFileFromSite(
    const std::string& vstrLocalFile, const std::string& vstrClientGUID) {
  const std::string resource = std::string(kRemoveScript) + "CG=" +
                               qv::text::PercentEncode(vstrClientGUID) + "&file1=" +
                               qv::text::PercentEncode(vstrLocalFile);
  return Transfer<ServerRemoveFileResponse>(
      "RemoveFileFromSite", resource, [&](qvsocket::_qvHTTP& http, const std::string& r) {
        return http.GetFile(site_answer_file_, r);
      });
}

}  // namespace qvvrnmed
