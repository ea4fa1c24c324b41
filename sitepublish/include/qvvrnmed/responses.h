// The response classes of qvvrnmed: what a call to the Vorn hosting site
// came to.
//
// Success: 1 the site accepted the request, -1 the request failed, 0 no
// result was obtained. ExceptionMessage: empty, or "UploadFileToSite failed"
// / "RemoveFileFromSite failed". VornConnectionMade (client responses): True
// when the call went through the transport. A new response holds 0, False
// and "". The properties are plain stored values; Load(n) sets Success
// only, Load1() resets all of them.
#pragma once

#include <cstdint>
#include <string>

#include "qv/bool.h"
#include "qv/object.h"

namespace qvvrnmed {

// The members the four response interfaces share, in their order.
class _ServerResponse : public qv::Object {
 public:
  virtual int16_t get_Success() = 0;
  virtual void put_Success(int16_t vintSuccess) = 0;
  virtual std::string get_ExceptionMessage() = 0;
  virtual void put_ExceptionMessage(const std::string& vstrExceptionMessage) = 0;
  virtual void Load(int16_t vintSuccess) = 0;
  virtual void Load1() = 0;
};

// Client responses put VornConnectionMade between Success and
// ExceptionMessage.
class _ClientResponse : public qv::Object {
 public:
  virtual int16_t get_Success() = 0;
  virtual void put_Success(int16_t vintSuccess) = 0;
  virtual qv::Bool get_VornConnectionMade() = 0;
  virtual void put_VornConnectionMade(qv::Bool vblnVornConnectionMade) = 0;
  virtual std::string get_ExceptionMessage() = 0;
  virtual void put_ExceptionMessage(const std::string& vstrExceptionMessage) = 0;
  virtual void Load(int16_t vintSuccess) = 0;
  virtual void Load1() = 0;
};

class _ClientUploadFileToSiteResponse : public _ClientResponse {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4F0101}");
  static const qv::InterfaceInfo& Describe();
};

class _ClientRemoveFileResponse : public _ClientResponse {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4F0102}");
  static const qv::InterfaceInfo& Describe();
};

class _ServerUploadFileToSiteResponse : public _ServerResponse {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4F0103}");
  static const qv::InterfaceInfo& Describe();
};

class _ServerRemoveFileResponse : public _ServerResponse {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4F0104}");
  static const qv::InterfaceInfo& Describe();
};

}  // namespace qvvrnmed
