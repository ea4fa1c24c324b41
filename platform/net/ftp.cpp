#include "net/ftp.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "fs/atomic_file.h"
#include "net/curl_handle.h"
#include "net/handle_table.h"
#include "net/http.h"
#include "net/trace.h"
#include "net/url.h"

namespace net {

namespace {

constexpr long kDefaultTimeout = 60;
constexpr long kDownloadBuffer = 512 * 1024;
using Clock = std::chrono::steady_clock;

struct FtpSession {
  std::string host;
  long port = 21;
  long timeout = kDefaultTimeout;
  CurlEasy easy;    // set up for each request
  CurlMulti multi;  // holds the control connection while logged in
  std::string user, password, account;
  bool passive = false;
  bool mlsd = false;  // the server offers MLSD
  std::string cwd;    // "" is the login directory
  std::vector<FtpFileStatus> listing;
  size_t next = 0;
  std::vector<std::string> replies;  // reply lines of the last request
};

HandleTable<FtpSession>& Sessions() {
  static HandleTable<FtpSession> table;
  return table;
}

// A name that cannot carry a second command.
bool SafeName(std::string_view name) {
  return name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (name.front() == '/' || dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string AsDirectory(const std::string& dir) {
  return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// The URL path for `path`: relative to the login directory, or absolute
// ("%2F" first) when it starts with "/".
std::string UrlPath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return "%2F" + PercentEncode(path.substr(1), "/");
  return PercentEncode(path, "/");
}

// --- the greeting probe over a plain socket ---

struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) close(fd);
  }
};

bool ConnectSocket(const FtpSession& s, Socket* sock) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string host = s.host;
  if (host.size() > 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
  if (getaddrinfo(host.c_str(), std::to_string(s.port).c_str(), &hints, &found) != 0) return false;
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, &freeaddrinfo);
  for (addrinfo* ai = found; ai; ai = ai->ai_next) {
    Socket candidate;
    candidate.fd = socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (candidate.fd < 0) continue;
    if (connect(candidate.fd, ai->ai_addr, ai->ai_addrlen) != 0 && errno != EINPROGRESS) continue;
    pollfd p{candidate.fd, POLLOUT, 0};
    int err = 0;
    socklen_t len = sizeof err;
    if (poll(&p, 1, static_cast<int>(s.timeout * 1000)) != 1 ||
        getsockopt(candidate.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0)
      continue;
    std::swap(sock->fd, candidate.fd);
    return true;
  }
  return false;
}

// Reads one reply (all lines of a multi-line one); its code, or -1.
int ReadReply(int fd, long timeout, trace::Writer* trace) {
  const auto deadline = Clock::now() + std::chrono::seconds(timeout);
  std::string buffer, first_code;
  while (Clock::now() < deadline) {
    size_t end;
    while ((end = buffer.find('\n')) != std::string::npos) {
      std::string line = buffer.substr(0, end);
      buffer.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      trace->Write('<', line);
      if (line.size() < 4) continue;
      const std::string code = line.substr(0, 3);
      if (first_code.empty()) first_code = code;
      if (code == first_code && line[3] == ' ') return std::atoi(code.c_str());
    }
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 0))) != 1) return -1;
    char chunk[1024];
    const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return -1;
    buffer.append(chunk, static_cast<size_t>(n));
  }
  return -1;
}

bool ProbeGreeting(const FtpSession& s) {
  trace::Writer trace;
  Socket sock;
  if (!ConnectSocket(s, &sock)) {
    trace.Write('*', "cannot connect to " + s.host + " port " + std::to_string(s.port));
    return false;
  }
  trace.Write('*', "connected to " + s.host + " port " + std::to_string(s.port));
  const int code = ReadReply(sock.fd, s.timeout, &trace);
  if (code / 100 != 2) return false;
  static constexpr char kQuit[] = "QUIT\r\n";
  trace.Write('>', "QUIT");
  if (send(sock.fd, kQuit, sizeof kQuit - 1, MSG_NOSIGNAL) > 0) ReadReply(sock.fd, 2, &trace);
  return true;
}

// --- requests on the session's control connection ---

size_t CaptureReply(char* data, size_t size, size_t n, void* user) {
  std::string line(data, size * n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  static_cast<FtpSession*>(user)->replies.push_back(std::move(line));
  return size * n;
}

size_t FeedListing(char* data, size_t size, size_t n, void* parser) {
  // Anything but the count ends the transfer (CURLE_WRITE_ERROR).
  return static_cast<ListingParser*>(parser)->Feed(std::string_view(data, size * n)) ? size * n : 0;
}

// Prepares the session's handle for one request of `path`. The handle's
// live connection survives curl_easy_reset, so it is reused.
CURL* Setup(FtpSession& s, const std::string& path, trace::Writer& trace) {
  CURL* c = s.easy.get();
  curl_easy_reset(c);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 1L);
  const std::string url =
      "ftp://" + HostForUrl(s.host) + ":" + std::to_string(s.port) + "/" + UrlPath(path);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(c, CURLOPT_USERNAME, s.user.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, s.password.c_str());
  if (!s.account.empty()) curl_easy_setopt(c, CURLOPT_FTP_ACCOUNT, s.account.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, s.timeout);
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, s.timeout);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, s.timeout);
  // One CWD to the whole directory path instead of one per component.
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  // No SIZE before each RETR: one round trip less per file.
  curl_easy_setopt(c, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
  // Passive data connections go to the control connection's address, not
  // to one a server names.
  curl_easy_setopt(c, CURLOPT_FTP_SKIP_PASV_IP, 1L);
  if (!s.passive) curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &CaptureReply);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &s);
  s.replies.clear();
  trace.Attach(c);
  return c;
}

FtpSession* LoggedIn(int32_t handle) {
  FtpSession* s = Sessions().Find(handle);
  return s && s->easy ? s : nullptr;
}

// Runs a request that only sends commands: `quote` after the CWD to `dir`.
bool Command(FtpSession& s, const std::string& dir, const std::string& quote) {
  trace::Writer trace;
  CURL* c = Setup(s, AsDirectory(dir), trace);
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  CurlSlist commands;
  if (!quote.empty()) {
    commands.reset(curl_slist_append(nullptr, quote.c_str()));
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, commands.get());
  }
  return trace.Perform(c, s.multi.get()) == CURLE_OK;
}

}  // namespace

int FtpInitialize() { return HttpInitialize(); }

void FtpUninitialize() {}

int32_t FtpConnect(const std::string& host, int32_t port, const std::string& user,
                   const std::string& password, int32_t timeout, int32_t options) {
  if (!ValidHost(host) || port < 0 || port > 65535 || options != 0) return kFtpError;
  auto s = std::make_unique<FtpSession>();
  s->host = host;
  s->port = port != 0 ? port : 21;
  s->timeout = timeout > 0 ? timeout : kDefaultTimeout;
  if (user.empty()) {
    if (!ProbeGreeting(*s)) return kFtpError;
    return Sessions().Add(std::move(s));
  }
  const int32_t handle = Sessions().Add(std::move(s));
  if (FtpLogin(handle, user, password, "") != 0) {
    Sessions().Remove(handle);
    return kFtpError;
  }
  return handle;
}

int32_t FtpLogin(int32_t handle, const std::string& user, const std::string& password,
                 const std::string& account) {
  FtpSession* s = Sessions().Find(handle);
  if (!s || !SafeName(user) || !SafeName(password) || !SafeName(account)) return kFtpError;
  s->easy = NewEasy();
  s->multi.reset(curl_multi_init());
  if (!s->easy || !s->multi) return kFtpError;
  s->user = user.empty() ? "anonymous" : user;
  s->password = password;
  s->account = account;
  s->cwd.clear();
  trace::Writer trace;
  CURL* c = Setup(*s, "", trace);
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  // Ask what the server offers; "*" lets a server without FEAT say no.
  CurlSlist feat(curl_slist_append(nullptr, "*FEAT"));
  curl_easy_setopt(c, CURLOPT_QUOTE, feat.get());
  if (trace.Perform(c, s->multi.get()) != CURLE_OK) {
    s->multi.reset();
    s->easy.reset();
    return kFtpError;
  }
  s->mlsd = false;
  for (const std::string& line : s->replies) {
    // Feature lines of the FEAT reply start with a blank: " MLST type*;..."
    if (line.size() >= 5 && line[0] == ' ' && line.find("MLST") == 1) s->mlsd = true;
  }
  return 0;
}

int32_t FtpSetPassiveMode(int32_t handle, bool passive) {
  FtpSession* s = Sessions().Find(handle);
  if (!s) return kFtpError;
  s->passive = passive;
  return 0;
}

int32_t FtpChangeDirectory(int32_t handle, const std::string& directory) {
  FtpSession* s = LoggedIn(handle);
  if (!s || directory.empty() || !SafeName(directory)) return kFtpError;
  const std::string target = Join(s->cwd, directory);
  if (!Command(*s, target, "")) return kFtpError;
  s->cwd = target;
  return 0;
}

int32_t FtpGetDirectory(int32_t handle, std::string* directory) {
  FtpSession* s = LoggedIn(handle);
  if (!s || !Command(*s, s->cwd, "PWD")) return kFtpError;
  for (auto it = s->replies.rbegin(); it != s->replies.rend(); ++it) {
    if (it->rfind("257", 0) != 0) continue;
    // 257 "/the/dir" is the current directory  ("" inside stands for ")
    const size_t open = it->find('"');
    std::string dir;
    for (size_t i = open == std::string::npos ? it->size() : open + 1; i < it->size(); ++i) {
      if ((*it)[i] == '"') {
        if (i + 1 < it->size() && (*it)[i + 1] == '"') {
          dir.push_back('"');
          ++i;
          continue;
        }
        break;
      }
      dir.push_back((*it)[i]);
    }
    *directory = dir;
    return 0;
  }
  return kFtpError;
}

int32_t FtpOpenDirectory(int32_t handle, const std::string& directory) {
  FtpSession* s = LoggedIn(handle);
  if (!s || !SafeName(directory)) return kFtpError;
  const std::string path = AsDirectory(directory.empty() ? s->cwd : Join(s->cwd, directory));
  for (bool use_mlsd : {s->mlsd, false}) {
    trace::Writer trace;
    CURL* c = Setup(*s, path, trace);
    // Parsed as it arrives: a directory of 100,000 names never sits here
    // as text beside its entries.
    ListingParser parser(use_mlsd);
    if (use_mlsd) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &FeedListing);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &parser);
    if (trace.Perform(c, s->multi.get()) == CURLE_OK) {
      s->listing = parser.Finish();
      s->next = 0;
      return 0;
    }
    if (parser.over_limit()) {
      trace.Write('*', "listing refused: more than " + std::to_string(kMaxListingLines) +
                           " lines or " + std::to_string(kMaxListingBytes >> 20) + " MiB");
      s->listing.clear();
      return kFtpError;
    }
    if (!use_mlsd) break;
    s->mlsd = false;  // offered but refused: LIST from now on
  }
  return kFtpError;
}

bool FtpGetFirstFile(int32_t handle, FtpFileStatus* entry) {
  FtpSession* s = Sessions().Find(handle);
  if (!s) return false;
  s->next = 0;
  return FtpGetNextFile(handle, entry);
}

bool FtpGetNextFile(int32_t handle, FtpFileStatus* entry) {
  FtpSession* s = Sessions().Find(handle);
  if (!s || s->next >= s->listing.size()) return false;
  *entry = s->listing[s->next++];
  return true;
}

void FtpCloseDirectory(int32_t handle) {
  if (FtpSession* s = Sessions().Find(handle)) {
    s->listing.clear();
    s->next = 0;
  }
}

int32_t FtpGetFile(int32_t handle, const std::string& local_file, const std::string& remote_file,
                   int32_t offset, int32_t options) {
  if (!LoggedIn(handle) || offset != 0 || options != 0) return kFtpError;
  files::AtomicFile out;
  if (!out.Open(local_file).ok() || FtpRetrieve(handle, remote_file, &out) != 0 ||
      !out.Commit().ok())
    return kFtpError;
  return 0;
}

int32_t FtpRetrieve(int32_t handle, const std::string& remote_file, files::AtomicFile* out) {
  FtpSession* s = LoggedIn(handle);
  if (!s || remote_file.empty() || !SafeName(remote_file) || !out->is_open()) return kFtpError;
  trace::Writer trace;
  CURL* c = Setup(*s, Join(s->cwd, remote_file), trace);
  // libcurl's 16 KB receive buffer makes a large file cost a write (and a
  // trip through the transfer loop) per 16 KB; 512 KB halves the CPU time
  // of a large download and leaves small ones as they were.
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, kDownloadBuffer);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteToAtomicFile);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, out);
  return trace.Perform(c, s->multi.get()) == CURLE_OK ? 0 : kFtpError;
}

int32_t FtpDeleteFile(int32_t handle, const std::string& remote_file) {
  FtpSession* s = LoggedIn(handle);
  if (!s || remote_file.empty() || !SafeName(remote_file)) return kFtpError;
  return Command(*s, s->cwd, "DELE " + remote_file) ? 0 : kFtpError;
}

int32_t FtpPutFile(int32_t handle, const std::string& local_file, const std::string& remote_file,
                   int32_t offset, int32_t options) {
  FtpSession* s = LoggedIn(handle);
  if (!s || offset != 0 || options != 0 || remote_file.empty() || !SafeName(remote_file))
    return kFtpError;
  struct Closer {
    void operator()(FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<FILE, Closer> in(std::fopen(local_file.c_str(), "rb"));
  struct stat st;
  if (!in || fstat(fileno(in.get()), &st) != 0 || !S_ISREG(st.st_mode)) return kFtpError;
  trace::Writer trace;
  CURL* c = Setup(*s, Join(s->cwd, remote_file), trace);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READDATA, in.get());
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(st.st_size));
  return trace.Perform(c, s->multi.get()) == CURLE_OK ? 0 : kFtpError;
}

int32_t FtpLogout(int32_t handle) {
  FtpSession* s = LoggedIn(handle);
  if (!s) return kFtpError;
  trace::Writer trace;
  trace.Attach(s->easy.get());
  s->multi.reset();  // libcurl says QUIT as it closes the connection
  s->easy.reset();
  return 0;
}

void FtpDisconnect(int32_t handle) {
  std::unique_ptr<FtpSession> s = Sessions().Remove(handle);
  if (s && s->easy) {
    trace::Writer trace;
    trace.Attach(s->easy.get());
    s->multi.reset();
    s->easy.reset();
  }
}

bool FtpEnableTrace(const std::string& trace_file, int32_t flags) {
  return trace::Enable(trace_file, flags);
}

void FtpDisableTrace() { trace::Disable(); }

}  // namespace net
