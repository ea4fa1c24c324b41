// qv collect over HTTP: one qvsocket.qvHTTP request for the survey
// folder's responses.
#include <sys/stat.h>

#include <algorithm>

#include "collect.h"
#include "qv/component.h"
#include "qvsocket/qvhttp.h"

namespace qvhost {

std::string HttpTarget(const HttpCollection& job) {
  std::string file_name = job.survey;
  for (char& c : file_name)
    if (c == '/' || c == '\\') c = '_';
  return job.folder + "/" + file_name + ".responses.txt";
}

CollectResult CollectHttp(const HttpCollection& job, CollectObserver& observer) {
  CollectResult result;
  auto http = qv::CreateObject<qvsocket::_qvHTTP>("qvsocket.qvHTTP");
  if (!job.trace.empty()) http->EnableTrace(job.trace);
  auto short_number = [](int32_t v) { return static_cast<int16_t>(std::min(v, 32767)); };
  if (http->SetConnection(job.server, short_number(job.port), short_number(job.timeout),
                          job.proxy_host, short_number(job.proxy_port), job.proxy_user,
                          job.proxy_password, qv::ToBool(job.secure), qv::ToBool(job.system_proxy),
                          job.user, job.password) < 1) {
    result.stopped = "cannot connect to " + std::string(job.secure ? "https" : "http") + " server " +
                     job.server + " port " + std::to_string(job.port);
    return result;
  }
  const std::string target = HttpTarget(job);
  result.listed = 1;
  observer.Listed(1, 0);
  if (http->GetFiles(job.survey, target) != 0) {
    result.failed = 1;
    observer.Failed({job.survey, -1}, "no responses");
    result.stopped = "the server gave no responses for survey '" + job.survey + "'";
    return result;
  }
  struct stat st {};
  const int64_t size = stat(target.c_str(), &st) == 0 ? st.st_size : 0;
  result.collected = 1;
  result.bytes = size;
  observer.Fetched({target, size});
  return result;
}

}  // namespace qvhost
