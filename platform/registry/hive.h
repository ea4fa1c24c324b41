// One registry hive: a SQLite database holding a tree of keys and their
// values. Used by the store (store.cpp) under the hive's own lock.
//
// Keys are rows with their parent, their name as created, its folded form
// and the folded path from the hive's root ("software\quorvel\default"; the
// root, id 1, has the empty path), so that opening a key by its path is one
// indexed lookup. Values are rows of their key, name, folded name, type and
// bytes, in the order they were first set.
//
// A hive that has no file yet reads as empty; the first write creates the
// file (and its folder). A file that cannot be opened or is not a healthy
// registry hive is left exactly as it is: reads and writes fail with a
// Win32 code and the reason is kept for LastErrorDetail.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "registry/registry.h"

namespace registry::internal {

inline constexpr int64_t kRootKeyId = 1;

// Sets the calling thread's failure detail (see LastErrorDetail).
void SetErrorDetail(std::string detail);

struct KeyInfo {
  DWORD subkeys = 0, max_subkey_len = 0, values = 0, max_value_name_len = 0, max_value_len = 0;
};

class Hive {
 public:
  // `file_mode`: permissions of a hive file this process creates.
  Hive(std::string path, unsigned file_mode);
  ~Hive();
  Hive(const Hive&) = delete;
  Hive& operator=(const Hive&) = delete;

  const std::string& path() const { return path_; }
  // Held by the store around every call on this hive.
  std::recursive_mutex& mutex() { return mu_; }

  // --- reads ---
  // The id of the key at `folded_path`; ERROR_FILE_NOT_FOUND when none.
  LONG FindKey(const std::string& folded_path, int64_t* id);
  // ERROR_SUCCESS when key `id` exists, ERROR_KEY_DELETED when it does not.
  LONG CheckKey(int64_t id);
  LONG GetValue(int64_t key, const std::string& folded_name, DWORD* type, std::string* data);
  // The subkey (in name order) or value (in the order written) at `index`.
  // Enumerations ask for 0, 1, 2, ... in turn: the index after the one
  // found last, on the same key with the hive unchanged since, continues
  // from that row, so that listing n entries takes n steps, not n*n/2.
  LONG SubkeyAt(int64_t key, DWORD index, std::string* name);
  LONG ValueAt(int64_t key, DWORD index, std::string* name, DWORD* type, std::string* data);
  LONG Info(int64_t key, KeyInfo* info);

  // --- writes, each one transaction (or part of the open batch) ---
  // Creates the keys `names` below key `base` (whose folded path is
  // `base_path`), those that are missing; *id is the last one's.
  LONG CreatePath(int64_t base, const std::string& base_path, const std::vector<std::string>& names,
                  int64_t* id, bool* created);
  LONG SetValue(int64_t key, std::string_view name, DWORD type, std::string_view data);
  LONG DeleteKey(const std::string& folded_path);
  LONG DeleteValue(int64_t key, const std::string& folded_name);

  // A batch: every write until the matching Commit is one transaction.
  // Batches nest (the inner ones are savepoints of the outer one).
  LONG Begin();
  LONG Commit();
  void Rollback();

  // A read series (see ReadSeries): one read transaction from the first
  // BeginRead to the matching EndRead; the hive stays locked in between.
  void BeginRead();
  void EndRead();

  // Runs SQLite's integrity check; "ok" when healthy.
  std::string IntegrityCheck();

 private:
  class Stmt;
  class Txn;

  // The open connection, or nullptr: with *rc ERROR_SUCCESS when the hive has
  // no data yet (and `create` was false), else the failure.
  sqlite3* Db(bool create, LONG* rc);
  LONG Open(bool create);
  LONG InitSchema();
  void Close();
  LONG Fail(int sqlite_rc, const char* what);
  // Runs `sql` (no rows) on the open connection; a failure goes to Fail.
  LONG Exec(const char* sql, const char* what);
  // Exec that also waits out SQLITE_BUSY returned without the busy handler
  // being asked (SQLite does so where waiting could deadlock).
  LONG ExecWaiting(const char* sql, const char* what);
  sqlite3_stmt* Prepare(const char* sql, LONG* rc);

  // Where the last enumeration of a key's subkeys or values stopped.
  struct Cursor {
    int64_t key = 0;  // 0: none
    DWORD next = 0;   // the index that continues it
    int64_t after_id = 0;     // values: the last row's id
    std::string after_name;   // subkeys: the last folded name
    int64_t version = 0;      // the hive's state it was found in
    int64_t changes = 0;
  };
  // True when `c` continues at `index` of `key`; reads the hive's state
  // into *version and *changes for the cursor the caller sets next.
  bool Continues(const Cursor& c, int64_t key, DWORD index, int64_t* version, int64_t* changes,
                 LONG* rc);

  std::string path_;
  unsigned file_mode_;
  bool broken_ = false;  // close and reopen before the next use
  int batch_depth_ = 0;
  int read_depth_ = 0;
  bool reading_ = false;  // a read transaction of a series is open
  std::recursive_mutex mu_;
  sqlite3* db_ = nullptr;
  bool initialized_ = false;  // the schema exists
  std::map<const char*, sqlite3_stmt*> statements_;
  Cursor subkeys_, values_;
};

}  // namespace registry::internal
