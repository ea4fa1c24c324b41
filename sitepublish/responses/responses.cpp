#include "responses/responses.h"

#include "qv/dispatch.h"

namespace qvvrnmed {

namespace {

template <class I>
qv::InterfaceInfo DescribeClient(const char* name) {
  return qv::InterfaceBuilder<I>(name)
      .template Get<&I::get_Success>("Success")
      .template Put<&I::put_Success>("Success", {"vintSuccess"})
      .template Get<&I::get_VornConnectionMade>("VornConnectionMade")
      .template Put<&I::put_VornConnectionMade>("VornConnectionMade", {"vblnVornConnectionMade"})
      .template Get<&I::get_ExceptionMessage>("ExceptionMessage")
      .template Put<&I::put_ExceptionMessage>("ExceptionMessage", {"vstrExceptionMessage"})
      .template Method<&I::Load>("Load", {"vintSuccess"})
      .template Method<&I::Load1>("Load1")
      .Build();
}

template <class I>
qv::InterfaceInfo DescribeServer(const char* name) {
  return qv::InterfaceBuilder<I>(name)
      .template Get<&I::get_Success>("Success")
      .template Put<&I::put_Success>("Success", {"vintSuccess"})
      .template Get<&I::get_ExceptionMessage>("ExceptionMessage")
      .template Put<&I::put_ExceptionMessage>("ExceptionMessage", {"vstrExceptionMessage"})
      .template Method<&I::Load>("Load", {"vintSuccess"})
      .template Method<&I::Load1>("Load1")
      .Build();
}

}  // namespace

const qv::InterfaceInfo& _ClientUploadFileToSiteResponse::Describe() {
  static const qv::InterfaceInfo info =
      DescribeClient<_ClientUploadFileToSiteResponse>("_ClientUploadFileToSiteResponse");
  return info;
}

const qv::InterfaceInfo& _ClientRemoveFileResponse::Describe() {
  static const qv::InterfaceInfo info =
      DescribeClient<_ClientRemoveFileResponse>("_ClientRemoveFileResponse");
  return info;
}

const qv::InterfaceInfo& _ServerUploadFileToSiteResponse::Describe() {
  static const qv::InterfaceInfo info =
      DescribeServer<_ServerUploadFileToSiteResponse>("_ServerUploadFileToSiteResponse");
  return info;
}

const qv::InterfaceInfo& _ServerRemoveFileResponse::Describe() {
  static const qv::InterfaceInfo info =
      DescribeServer<_ServerRemoveFileResponse>("_ServerRemoveFileResponse");
  return info;
}

}  // namespace qvvrnmed
