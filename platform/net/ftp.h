// The FTP handle API of the transfer layer, on libcurl.
//
// A handle is one FTP session with one control connection that stays open
// across calls: after FtpLogin, every operation on the handle reuses it
// (libcurl keeps it alive between requests on the handle's own easy
// handle). The session remembers its current directory; names are relative
// to it unless they start with "/".
//
// FtpConnect without a user name only proves that the server answers: it
// opens a connection, reads the greeting and says QUIT, over a plain socket,
// because libcurl always logs in as part of connecting. FtpLogin then opens
// the session's control connection and logs in.
//
// Data connections are active (PORT/EPRT, the classic default) until
// FtpSetPassiveMode switches to passive (EPSV, then PASV). Directory
// listings use MLSD when the server's FEAT reply offers MLST, and LIST
// otherwise. Downloads replace their local file only once complete.
//
// Results: 0 (or a handle of 1 or more) on success, -1 on failure. Names
// holding CR, LF or NUL are refused: they would smuggle in commands.
#pragma once

#include <cstdint>
#include <string>

#include "net/ftp_listing.h"

namespace files {
class AtomicFile;
}

namespace net {

inline constexpr int32_t kFtpError = -1;

// Nonzero on success, 0 when the FTP library cannot be used.
int FtpInitialize();
void FtpUninitialize();

// Connects to host:port (0 means 21) within `timeout` seconds (0 or less
// means 60). With a user name it also logs in. `options` must be 0.
int32_t FtpConnect(const std::string& host, int32_t port, const std::string& user,
                   const std::string& password, int32_t timeout, int32_t options);
int32_t FtpLogin(int32_t handle, const std::string& user, const std::string& password,
                 const std::string& account);
int32_t FtpSetPassiveMode(int32_t handle, bool passive);

int32_t FtpChangeDirectory(int32_t handle, const std::string& directory);
// The server's answer to PWD.
int32_t FtpGetDirectory(int32_t handle, std::string* directory);

// Lists `directory` ("" for the current one) and keeps the entries for
// FtpGetFirstFile / FtpGetNextFile, which return false at the end. A
// listing longer than kMaxListingLines lines or kMaxListingBytes bytes
// (ftp_listing.h) fails.
int32_t FtpOpenDirectory(int32_t handle, const std::string& directory);
bool FtpGetFirstFile(int32_t handle, FtpFileStatus* entry);
bool FtpGetNextFile(int32_t handle, FtpFileStatus* entry);
void FtpCloseDirectory(int32_t handle);

// RETR into `local_file`, which appears only when complete and flushed to
// disk with its folder entry (files::AtomicFile). `offset` and `options`
// must be 0.
int32_t FtpGetFile(int32_t handle, const std::string& local_file, const std::string& remote_file,
                   int32_t offset, int32_t options);
// RETR into `out`, a file the caller opened and commits or abandons (so
// that it chooses the name the data lands under, and how far to sync).
// 0, or -1 when the transfer or a write failed.
int32_t FtpRetrieve(int32_t handle, const std::string& remote_file, files::AtomicFile* out);
int32_t FtpDeleteFile(int32_t handle, const std::string& remote_file);
int32_t FtpPutFile(int32_t handle, const std::string& local_file, const std::string& remote_file,
                   int32_t offset, int32_t options);

// Ends the session (QUIT); the handle stays until FtpDisconnect, refusing
// further operations.
int32_t FtpLogout(int32_t handle);
void FtpDisconnect(int32_t handle);

bool FtpEnableTrace(const std::string& trace_file, int32_t flags);
void FtpDisableTrace();

}  // namespace net
