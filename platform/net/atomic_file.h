// A download target that appears only when it is complete.
//
// Data goes to a temporary file in the target's own folder (so the final
// rename never crosses file systems); Commit() renames it over the target
// (flushing to disk is the caller's call: see
// SyncFile). Destroyed without a Commit, the temporary file is
// removed and the target is left as it was: a failed transfer never leaves
// a truncated file behind.
#pragma once

#include <cstddef>
#include <string>

namespace net {

class AtomicFile {
 public:
  explicit AtomicFile(std::string target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // False when the temporary file could not be created (missing folder, no
  // permission, a target that is a directory).
  bool ok() const { return fd_ >= 0; }

  // Appends; false on a write error (the file is then unusable).
  bool Write(const void* data, size_t size);

  // Renames the file over the target. False on failure, in which case the
  // target is unchanged.
  bool Commit();

  // libcurl write callback writing into an AtomicFile passed as user data.
  static size_t CurlWrite(char* data, size_t size, size_t n, void* self);

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool failed_ = false;
};

// Flushes the data of the file at `path` to disk (before the only other
// copy of it is deleted, say). False when it cannot.
bool SyncFile(const std::string& path);

}  // namespace net
