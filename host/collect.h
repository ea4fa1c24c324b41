// The work of `qv collect`, apart from its options and settings: the FTP
// flow (several connections sharing the listed response files) and the
// HTTP flow (one request for a survey folder). collect_command.cpp turns
// the command line and the Quorvel settings into one of these requests;
// tests call the flows directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvhost {

inline constexpr int kDefaultConnections = 4;
inline constexpr int kMaxConnections = 16;

struct FtpCollection {
  std::string server;
  int32_t port = 21;
  int32_t timeout = 60;
  std::string user = "anonymous";
  std::string password;
  bool passive = true;
  std::string directory;  // the directory holding the .WSR files; "" the login one
  std::string folder;     // the download folder; it exists
  int connections = kDefaultConnections;
  std::string trace;      // the protocol trace file; "" for none
};

struct HttpCollection {
  std::string server;
  int32_t port = 80;
  int32_t timeout = 60;
  bool secure = false;
  std::string proxy_host;  // "" for none
  int32_t proxy_port = 80;
  std::string proxy_user, proxy_password;
  bool system_proxy = false;
  std::string user, password;  // "" user: no authentication
  std::string survey;
  std::string folder;
  std::string trace;
};

// A response file as the server listed it. size is -1 when the listing did
// not say.
struct ResponseFile {
  std::string name;
  int64_t size = -1;
};

// What a run reports while it goes. The flows call it from several
// threads, but never two calls at once.
class CollectObserver {
 public:
  virtual ~CollectObserver() = default;
  // The files about to be fetched (bytes: those whose size is known).
  virtual void Listed(int files, int64_t bytes) = 0;
  virtual void Fetched(const ResponseFile& file) = 0;
  virtual void Failed(const ResponseFile& file, const std::string& why) = 0;
  // Anything else worth a line (fewer connections than asked for, ...).
  virtual void Note(const std::string& text) = 0;
};

struct CollectResult {
  int listed = 0;     // files found on the server
  int collected = 0;  // fetched, on disk, deleted on the server
  int failed = 0;
  int64_t bytes = 0;  // of the collected files
  // Why the run could not start or stopped early ("" when it went through
  // the whole list). The files it did not reach stay on the server.
  std::string stopped;
  bool ok() const { return failed == 0 && stopped.empty(); }
};

// Lists the response files of the directory (what --dry-run shows, in the
// server's order). nullopt, with *error set, when the server cannot be
// reached or the directory cannot be listed.
std::optional<std::vector<ResponseFile>> ListFtp(const FtpCollection& job, std::string* error);

// Fetches every listed response file into the folder over
// job.connections connections (qvsocket.qvFTP objects, one thread each),
// each file deleted on the server only once it is on disk with its folder
// entry. A file that fails is reported and left on the server; the run goes
// on with the rest. It stops early when the folder cannot take more files
// (a full disk), naming the folder.
CollectResult CollectFtp(const FtpCollection& job, CollectObserver& observer);

// Asks the response script for the survey folder's responses, into
// FOLDER/SURVEY.responses.txt ("/" and "\" in the survey name become "_").
CollectResult CollectHttp(const HttpCollection& job, CollectObserver& observer);
std::string HttpTarget(const HttpCollection& job);

}  // namespace qvhost
