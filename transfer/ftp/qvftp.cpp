#include "ftp/qvftp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "fs/atomic_file.h"
#include "fs/rename_no_replace.h"
#include "net/ftp.h"
#include "net/trace.h"
#include "qv/dispatch.h"
#include "qv/error.h"
#include "qv/text.h"
#include "qv/warning.h"

namespace qvsocket {

namespace {

// A private name beside the response for the download: the process id and
// a counter keep concurrent fetches apart; a name left by a killed process
// whose id comes back is simply replaced.
std::string IncomingName(const std::string& folder, const std::string& upper) {
  static std::atomic<uint64_t> counter{0};
  return folder + "/." + upper.substr(0, 160) + "." + std::to_string(getpid()) + "-" +
         std::to_string(++counter) + ".incoming";
}

bool SameContent(const std::string& a, const std::string& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  char ba[65536], bb[65536];
  while (true) {
    fa.read(ba, sizeof ba);
    fb.read(bb, sizeof bb);
    if (fa.gcount() != fb.gcount() || std::memcmp(ba, bb, static_cast<size_t>(fa.gcount())) != 0)
      return false;
    if (fa.gcount() == 0 || (!fa && !fb)) return !fa.bad() && !fb.bad();
  }
}

}  // namespace

const qv::InterfaceInfo& _qvFTP::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_qvFTP>("_qvFTP")
          .Method<&_qvFTP::Connect>("Connect",
                                    {"vstrHostName", "vlngHostPort", "vlngHostTimeOut",
                                     "vstrUserName", "vstrPassword", "vstrAccount",
                                     "vblnPassiveMode"})
          .Method<&_qvFTP::Disconnect>("Disconnect", {"vlngConnection"})
          .Method<&_qvFTP::GetFiles>("GetFiles", {"vstrDirectory"})
          .Method<&_qvFTP::GetWSRFile>("GetWSRFile", {"vstrToFolderName", "vlngFileNumber"})
          .Method<&_qvFTP::GetFile>("GetFile", {"vstrToFolderName", "vlngFileNumber"})
          .Method<&_qvFTP::PutFile>("PutFile", {"vstrLocalFile", "vstrRemoteFile", "vlngConnection"})
          .Get<&_qvFTP::get_Secure>("Secure")
          .Put<&_qvFTP::put_Secure>("Secure", {"vblnSecure"})
          .Method<&_qvFTP::EnableTrace>("EnableTrace", {"vstrTraceFile"})
          .Method<&_qvFTP::DisableTrace>("DisableTrace")
          .Build();
  return info;
}

QvFtp::QvFtp() {
  if (net::FtpInitialize() == 0) qv::ShowWarning("qvsocket", "qvFTP library initialization failed");
}

QvFtp::~QvFtp() {
  if (connection_ != -1) {
    net::FtpCloseDirectory(connection_);
    net::FtpLogout(connection_);
    net::FtpDisconnect(connection_);
  }
  net::FtpUninitialize();
}

int32_t QvFtp::Connect(const std::string& vstrHostName, int32_t vlngHostPort,
                       int32_t vlngHostTimeOut, const std::string& vstrUserName,
                       const std::string& vstrPassword, const std::string& vstrAccount,
                       qv::Bool vblnPassiveMode) {
  // Connect first without a user, so that the login is a step of its own.
  connection_ = net::FtpConnect(vstrHostName, vlngHostPort, "", "", vlngHostTimeOut, 0);
  if (connection_ == -1) return -1;
  if (net::FtpLogin(connection_, vstrUserName, vstrPassword, vstrAccount) == -1 ||
      (qv::IsTrue(vblnPassiveMode) && net::FtpSetPassiveMode(connection_, true) == -1)) {
    net::FtpDisconnect(connection_);
    connection_ = -1;
    return -1;
  }
  return connection_;
}

void QvFtp::Disconnect(int32_t vlngConnection) { net::FtpDisconnect(vlngConnection); }

int32_t QvFtp::GetFiles(const std::string& vstrDirectory) {
  const std::string directory(qv::text::Trim(vstrDirectory));
  if (!directory.empty() && net::FtpChangeDirectory(connection_, directory) == -1) return -1;
  std::string current;
  if (net::FtpGetDirectory(connection_, &current) == -1) return -1;
  count_ = 0;
  if (net::FtpOpenDirectory(connection_, "") == -1) return -1;
  net::FtpFileStatus entry;
  for (bool more = net::FtpGetFirstFile(connection_, &entry); more;
       more = net::FtpGetNextFile(connection_, &entry)) {
    const std::string name = entry.name.substr(0, entry.name.find('\0'));
    if (!IsResponseFile(name, entry.directory)) continue;
    // The list grows to the count, keeping what it held beyond.
    ++count_;
    files_.resize(static_cast<size_t>(count_));
    files_.back() = name;
  }
  net::FtpCloseDirectory(connection_);
  return count_;
}

bool QvFtp::SafeListedName(const std::string& name) { return StaysInFolder(name); }

const std::string& QvFtp::Entry(int32_t number) const {
  if (number < 1 || static_cast<size_t>(number) > files_.size())
    throw qv::Error::Runtime(qv::err::kSubscriptOutOfRange);
  return files_[static_cast<size_t>(number) - 1];
}

std::string QvFtp::Fetch(const std::string& folder, int32_t number, int32_t* result) {
  const std::string& name = Entry(number);
  *result = -1;
  if (!SafeListedName(name)) return "";
  const std::string upper = qv::text::AsciiUpper(name);
  // The download lands under a private name, with its data on disk; only
  // then does it take a response name, and only a free one. So no file
  // under a response's name is ever replaced or seen half written, and two
  // fetches (other objects, other processes) never write the same file.
  const std::string incoming = IncomingName(folder, upper);
  {
    files::AtomicFile out;
    if (!out.Open(incoming).ok()) return "";
    *result = net::FtpRetrieve(connection_, name, &out);
    if (*result != 0) return "";
    *result = -1;
    if (!out.Commit(files::Durability::kFileOnly).ok()) return "";
  }
  // The response's name is TARGET, else the first of STEM~2.WSR,
  // STEM~3.WSR, ... that is free or already holds these very bytes (this
  // response fetched before, when its deletion failed, or by another
  // collector at the same moment): those are kept, not stored twice.
  const std::string stem = upper.substr(0, upper.size() - 4), ext = upper.substr(upper.size() - 4);
  for (int k = 1; k < 10000; ++k) {
    const std::string candidate =
        k == 1 ? folder + "/" + upper : folder + "/" + stem + "~" + std::to_string(k) + ext;
    const files::Status moved = files::RenameNoReplace(incoming, candidate);
    if (!moved.ok() && moved.error() != EEXIST) break;
    if (!moved.ok()) {
      if (!SameContent(incoming, candidate)) continue;
      unlink(incoming.c_str());
    }
    // The name must reach the disk before the server's copy goes (a copy
    // found in place may have been moved there a moment ago by another
    // fetch that has not synced yet).
    if (!files::SyncFolder(folder).ok()) return "";
    *result = 0;
    return candidate;
  }
  unlink(incoming.c_str());
  *result = -1;
  return "";
}

int32_t QvFtp::GetWSRFile(const std::string& vstrToFolderName, int32_t vlngFileNumber) {
  int32_t result;
  const std::string path = Fetch(vstrToFolderName, vlngFileNumber, &result);
  if (static_cast<int16_t>(result) < 0) return static_cast<int16_t>(result);
  // The server's copy goes next: Fetch has put the download on disk under
  // its name and synced the folder.
  return static_cast<int16_t>(net::FtpDeleteFile(connection_, Entry(vlngFileNumber)));
}

std::string QvFtp::GetFile(const std::string& vstrToFolderName, int32_t vlngFileNumber) {
  int32_t result;
  return Fetch(vstrToFolderName, vlngFileNumber, &result);
}

int16_t QvFtp::PutFile(const std::string& vstrLocalFile, const std::string& vstrRemoteFile,
                       int32_t vlngConnection) {
  return static_cast<int16_t>(net::FtpPutFile(vlngConnection, vstrLocalFile, vstrRemoteFile, 0, 0));
}

void QvFtp::EnableTrace(const qv::Variant& vstrTraceFile) {
  net::FtpEnableTrace(vstrTraceFile.ToString(), net::trace::kAppend);
}

void QvFtp::DisableTrace() { net::FtpDisableTrace(); }

}  // namespace qvsocket
