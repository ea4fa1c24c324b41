// The four response classes. They differ only in their interface: the
// client ones also carry VornConnectionMade.
#pragma once

#include <string>

#include "qvvrnmed/responses.h"

namespace qvvrnmed {

template <class I>
class Response : public qv::Implements<I> {
 public:
  int16_t get_Success() override { return success_; }
  void put_Success(int16_t vintSuccess) override { success_ = vintSuccess; }
  std::string get_ExceptionMessage() override { return message_; }
  void put_ExceptionMessage(const std::string& v) override { message_ = v; }
  void Load(int16_t vintSuccess) override { success_ = vintSuccess; }
  void Load1() override {
    success_ = 0;
    message_.clear();
    connection_made_ = qv::False;
  }

 protected:
  int16_t success_ = 0;
  std::string message_;
  qv::Bool connection_made_ = qv::False;
};

template <class I>
class ClientResponse : public Response<I> {
 public:
  qv::Bool get_VornConnectionMade() override { return this->connection_made_; }
  void put_VornConnectionMade(qv::Bool v) override { this->connection_made_ = v; }
};

class ClientUploadFileToSiteResponse final : public ClientResponse<_ClientUploadFileToSiteResponse> {};
class ClientRemoveFileResponse final : public ClientResponse<_ClientRemoveFileResponse> {};
class ServerUploadFileToSiteResponse final : public Response<_ServerUploadFileToSiteResponse> {};
class ServerRemoveFileResponse final : public Response<_ServerRemoveFileResponse> {};

}  // namespace qvvrnmed
