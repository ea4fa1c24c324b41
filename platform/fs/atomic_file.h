// Writing a file whole or not at all.
//
// Every file the components write goes through this library: downloads,
// saved documents, .reg exports, system files. The bytes go to a temporary
// file created exclusively beside the target (so the final rename never
// crosses file systems and never follows another user's link); Commit()
// flushes the data to disk, renames the temporary file over the target and
// then flushes the folder, so that after a successful Commit the new file
// survives a crash and before it the old one (or none) is all a reader sees.
// Every failure removes the temporary file and leaves the target as it was.
//
// A replaced file keeps its permission bits; a new one gets 0666 less the
// umask, like any file the process creates.
//
// The library depends on nothing of ours and on nothing but the C library,
// so that every layer may use it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace files {

// The outcome of a file operation: ok, or the errno of the failing system
// call with a description naming what failed ("write /tmp/a.sav: No space
// left on device").
class Status {
 public:
  Status() = default;
  static Status Error(int error, std::string detail);

  bool ok() const { return error_ == 0; }
  int error() const { return error_; }  // errno; 0 when ok
  const std::string& detail() const { return detail_; }

 private:
  int error_ = 0;
  std::string detail_;
};

// How much of the way to disk Commit() goes before it returns.
enum class Durability {
  kFileAndFolder,  // data, then the folder entry (the default)
  kFileOnly,       // data only: a caller landing many files in one folder
                   // syncs the folder once afterwards (SyncFolder)
};

class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();  // abandons an uncommitted file
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file for `target`. Fails (and leaves nothing) for
  // an empty name, a name ending in "/", a target that is a folder, a
  // missing folder or one the process may not write. A file already open is
  // abandoned first.
  Status Open(const std::string& target);
  bool is_open() const { return fd_ >= 0; }

  // Appends all of `size` bytes (retrying short writes). After a failed
  // write the file stays failed: every later call fails with the same status.
  Status Write(const void* data, size_t size);
  Status Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Writes at an offset already written (a header patched at the end). The
  // append position is not moved.
  Status WriteAt(uint64_t offset, const void* data, size_t size);

  // Bytes appended so far.
  uint64_t size() const { return size_; }

  // Syncs, renames over the target and (by default) syncs the folder. On
  // failure the temporary file is removed and the target is unchanged; a
  // folder sync that fails after the rename reports its error although the
  // target already holds the new file.
  Status Commit(Durability durability = Durability::kFileAndFolder);

  // Removes the temporary file; the target stays as it was.
  void Abandon();

  const std::string& target() const { return target_; }

 private:
  Status Fail(int error, const std::string& what);

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  uint64_t size_ = 0;
  Status failed_;
};

// Replaces (or creates) `path` with `bytes`, whole or not at all.
Status WriteWhole(const std::string& path, std::string_view bytes,
                  Durability durability = Durability::kFileAndFolder);

// Flushes the entries of folder `dir` (files renamed or created in it).
// When it returns, every change made to the folder before the call is on
// disk. Threads syncing the same folder at once share syncs: a caller
// waits for the next sync to start after its call (one that was already
// running may have missed its change) and many callers ride on one.
Status SyncFolder(const std::string& dir);

// The folder part of `path` ("." for a bare name, "/" for "/name").
std::string FolderOf(const std::string& path);

// The system calls the library makes, replaceable so that tests can make
// any of them fail (a short write, ENOSPC, a refused rename) the way a full
// or broken disk would. Each has the C library's contract.
struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, size_t size);
  ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
};

// The calls in use; SetSystemCallsForTesting replaces them for the whole
// process (nullptr restores the C library's) and returns the previous set.
const SystemCalls& CurrentSystemCalls();
const SystemCalls* SetSystemCallsForTesting(const SystemCalls* calls);

}  // namespace files
