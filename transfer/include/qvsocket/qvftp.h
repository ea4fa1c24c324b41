// qvsocket.qvFTP: collects survey responses (".WSR" files) over FTP.
//
// Connect opens one control connection that stays open across calls and
// logs in; GetFiles lists the .WSR files of a directory; GetWSRFile fetches
// entry n of that list into a local folder and then deletes it on the
// server, so that each response is collected once; GetFile fetches without
// deleting. Results are numbers (-1 or negative on failure); no errors of
// the class's own are raised.
//
// Local names: the folder, "/", and the listed name in upper case
// ("in/A.WSR"). The server is asked for the name exactly as it listed it,
// so case-sensitive servers work. When the local name is already taken by
// a file with other content (a case-sensitive server can list a.wsr and
// A.WSR side by side), the response goes to the first free name of the
// form "A~2.WSR", "A~3.WSR", ...: no response overwrites another. A
// response already collected under one of those names (its deletion had
// failed) is recognised by its content and not stored twice. A listed
// name holding "/" or "\", or that is "." or "..", is never fetched nor
// deleted: it would reach outside the folder.
//
// Several objects (in threads of one process, or in several processes) may
// fetch into one folder at once: a download lands under a private name
// first and then takes its response name only while that name is free, so
// two of them never overwrite each other, and one that finds the same bytes
// already there (another fetch of the same response) keeps them once.
// Private names start with "." and hold ".incoming"; a process killed
// mid-download leaves them behind, and they may be removed whenever no
// fetch into the folder is running.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "qv/bool.h"
#include "qv/object.h"
#include "qv/text.h"
#include "qv/variant.h"

namespace qvsocket {

// True when a listed name may be fetched: it names a file inside the
// target folder (no "/" or "\\", not "." or "..").
inline bool StaysInFolder(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

// True for the directory entries GetFiles lists: files whose name is
// longer than 3 characters and ends in ".WSR" in any case.
inline bool IsResponseFile(std::string_view name, bool directory) {
  return !directory && name.size() > 3 &&
         qv::text::AsciiEqualsIgnoreCase(name.substr(name.size() - 4), ".WSR");
}

class _qvFTP : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{7C4E2A10-3B5D-4F61-9A27-1E8D6C0B0102}");
  static const qv::InterfaceInfo& Describe();

  // Connects, logs in (vstrAccount is sent when the server asks for one)
  // and, when vblnPassiveMode is nonzero, switches to passive data
  // connections (otherwise they are active). Returns the connection handle,
  // or -1 (any half-open connection is closed).
  virtual int32_t Connect(const std::string& vstrHostName, int32_t vlngHostPort,
                          int32_t vlngHostTimeOut, const std::string& vstrUserName,
                          const std::string& vstrPassword, const std::string& vstrAccount,
                          qv::Bool vblnPassiveMode) = 0;
  // Closes the connection vlngConnection (not necessarily the stored one).
  virtual void Disconnect(int32_t vlngConnection) = 0;
  // Changes to vstrDirectory (trimmed; blank keeps the current directory)
  // and lists its .WSR files in server order: files whose name is longer
  // than 3 characters and ends in ".WSR" in any case. Returns their count,
  // or -1.
  virtual int32_t GetFiles(const std::string& vstrDirectory) = 0;
  // Fetches entry vlngFileNumber (from 1) into vstrToFolderName, then
  // deletes it on the server. Negative on failure; the remote file is only
  // deleted after the local copy is complete on disk. A number outside the
  // list raises error 9.
  virtual int32_t GetWSRFile(const std::string& vstrToFolderName, int32_t vlngFileNumber) = 0;
  // Fetches like GetWSRFile but keeps the remote file; returns the local
  // path written, or "".
  virtual std::string GetFile(const std::string& vstrToFolderName, int32_t vlngFileNumber) = 0;
  // Uploads on the connection vlngConnection; 0 or -1.
  virtual int16_t PutFile(const std::string& vstrLocalFile, const std::string& vstrRemoteFile,
                          int32_t vlngConnection) = 0;
  // Stored only.
  virtual qv::Bool get_Secure() = 0;
  virtual void put_Secure(qv::Bool value) = 0;
  // Process-wide protocol trace: commands and replies, PASS masked.
  virtual void EnableTrace(const qv::Variant& vstrTraceFile) = 0;
  virtual void DisableTrace() = 0;
};

}  // namespace qvsocket
