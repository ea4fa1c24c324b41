#include "registry/hive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "registry/unicode.h"

namespace registry::internal {

namespace {

// Marks a database as a registry hive ("QVRG").
constexpr int kApplicationId = 0x51565247;
constexpr int kSchemaVersion = 1;
// How long a write waits for another process's write to finish.
constexpr int kBusyTimeoutMs = 10000;

thread_local std::string tls_detail;

LONG CodeFor(int sqlite_rc) {
  switch (sqlite_rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return ERROR_REGISTRY_CORRUPT;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
      return ERROR_ACCESS_DENIED;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

// Creates the folders on the way to `file` that are missing.
bool MakeParentDirs(const std::string& file, std::string* why) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  if (ec) *why = ec.message();
  return !ec;
}

}  // namespace

void SetErrorDetail(std::string detail) { tls_detail = std::move(detail); }

// A prepared statement in use: bound, stepped, and reset when it goes out
// of scope so that the cached statement is ready for the next call.
class Hive::Stmt {
 public:
  Stmt(Hive& hive, const char* sql, LONG* rc) : hive_(hive), s_(hive.Prepare(sql, rc)) {}
  ~Stmt() {
    if (s_) {
      sqlite3_reset(s_);
      sqlite3_clear_bindings(s_);
    }
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  explicit operator bool() const { return s_ != nullptr; }
  Stmt& Int(int i, int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  Stmt& Text(int i, std::string_view v) {
    sqlite3_bind_text(s_, i, v.data() ? v.data() : "", static_cast<int>(v.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& Blob(int i, std::string_view v) {
    sqlite3_bind_blob(s_, i, v.data() ? v.data() : "", static_cast<int>(v.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE, or a failure already recorded by Fail.
  int Step(LONG* rc) {
    int r = sqlite3_step(s_);
    if (r != SQLITE_ROW && r != SQLITE_DONE) *rc = hive_.Fail(r, "cannot read or write");
    return r;
  }
  int64_t ColInt(int c) { return sqlite3_column_int64(s_, c); }
  std::string ColText(int c) {
    const void* p = sqlite3_column_blob(s_, c);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(s_, c)))
             : std::string();
  }

 private:
  Hive& hive_;
  sqlite3_stmt* s_;
};

// One write transaction, or a savepoint inside the batch already open.
class Hive::Txn {
 public:
  Txn(Hive& hive, LONG* rc) : hive_(hive) {
    // A write ends a read series: its snapshot cannot turn into a write.
    if (hive.reading_ && hive.batch_depth_ == 0) {
      Run("COMMIT");
      hive.reading_ = false;
    }
    nested_ = !sqlite3_get_autocommit(hive.db_);
    *rc = Run(nested_ ? "SAVEPOINT registry_write" : "BEGIN IMMEDIATE");
    open_ = *rc == ERROR_SUCCESS;
  }
  ~Txn() {
    if (!open_) return;
    if (nested_) {
      Run("ROLLBACK TO registry_write");
      Run("RELEASE registry_write");
    } else {
      Run("ROLLBACK");
    }
  }
  Txn(const Txn&) = delete;
  Txn& operator=(const Txn&) = delete;

  LONG Commit() {
    LONG rc = Run(nested_ ? "RELEASE registry_write" : "COMMIT");
    if (rc == ERROR_SUCCESS) open_ = false;
    return rc;
  }

 private:
  LONG Run(const char* sql) {
    LONG rc = ERROR_SUCCESS;
    Stmt s(hive_, sql, &rc);
    if (s) s.Step(&rc);
    return rc;
  }
  Hive& hive_;
  bool nested_ = false;
  bool open_ = false;
};

Hive::Hive(std::string path, unsigned file_mode) : path_(std::move(path)), file_mode_(file_mode) {}

Hive::~Hive() { Close(); }

void Hive::Close() {
  reading_ = false;
  subkeys_ = values_ = {};
  for (auto& [sql, s] : statements_) sqlite3_finalize(s);
  statements_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  initialized_ = false;
  broken_ = false;
}

LONG Hive::Fail(int sqlite_rc, const char* what) {
  std::string detail = "registry hive " + path_ + ": " + what;
  if (db_) {
    detail += ": ";
    detail += sqlite3_errmsg(db_);
  } else {
    detail += ": ";
    detail += sqlite3_errstr(sqlite_rc);
  }
  SetErrorDetail(std::move(detail));
  const LONG code = CodeFor(sqlite_rc);
  // A damaged file is looked at afresh on the next call, in case it was
  // repaired or replaced meanwhile; it is never touched.
  if (code == ERROR_REGISTRY_CORRUPT) broken_ = true;
  return code;
}

LONG Hive::Exec(const char* sql, const char* what) {
  const int r = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return r == SQLITE_OK ? ERROR_SUCCESS : Fail(r, what);
}

LONG Hive::ExecWaiting(const char* sql, const char* what) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  int r;
  while ((r = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)) != SQLITE_OK &&
         (r & 0xFF) == SQLITE_BUSY && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return r == SQLITE_OK ? ERROR_SUCCESS : Fail(r, what);
}

sqlite3_stmt* Hive::Prepare(const char* sql, LONG* rc) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* s = nullptr;
  int r = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (r != SQLITE_OK) {
    *rc = Fail(r, "cannot read or write");
    return nullptr;
  }
  statements_.emplace(sql, s);
  return s;
}

LONG Hive::Open(bool create) {
  struct stat st;
  const bool exists = stat(path_.c_str(), &st) == 0;
  if (!exists && !create) return ERROR_SUCCESS;  // nothing stored yet
  if (!exists) {
    std::string why;
    if (!MakeParentDirs(path_, &why)) {
      SetErrorDetail("registry hive " + path_ + ": cannot create its folder: " + why);
      return ERROR_ACCESS_DENIED;
    }
    // Create the file with the hive's permissions; SQLite's own files
    // (-wal, -shm) take the same ones.
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, static_cast<mode_t>(file_mode_));
    if (fd < 0) {
      SetErrorDetail("registry hive " + path_ + ": cannot create: " + std::strerror(errno));
      return ERROR_ACCESS_DENIED;
    }
    close(fd);
  }
  sqlite3* db = nullptr;
  int r = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (r != SQLITE_OK) {
    sqlite3_close_v2(db);
    db = nullptr;
    // Without write permission the hive can still be read.
    r = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  if (r != SQLITE_OK) {
    sqlite3_close_v2(db);
    return Fail(r, "cannot open");
  }
  db_ = db;
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db_, 1);
  // Keep the -wal and -shm files after closing, so that users who may only
  // read the hive (the machine hive) can still open it.
  int persist = 1;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);

  // Is this a registry hive, an empty file, or something else? One
  // statement reads both, so that another process setting the hive up in
  // between cannot make it look like neither.
  LONG rc = ERROR_SUCCESS;
  int64_t app_id = 0, tables = 0;
  {
    Stmt s(*this,
           "SELECT (SELECT application_id FROM pragma_application_id),"
           " (SELECT count(*) FROM sqlite_master)",
           &rc);
    if (s && s.Step(&rc) == SQLITE_ROW) {
      app_id = s.ColInt(0);
      tables = s.ColInt(1);
    }
  }
  if (rc == ERROR_SUCCESS && app_id != kApplicationId && (app_id != 0 || tables != 0)) {
    SetErrorDetail("registry hive " + path_ + ": is a database of another program");
    rc = ERROR_REGISTRY_CORRUPT;
  }
  if (rc != ERROR_SUCCESS) {
    Close();
    return rc;
  }
  initialized_ = app_id == kApplicationId;
  if (initialized_) {
    Stmt s(*this, "PRAGMA synchronous=FULL", &rc);
    if (s) s.Step(&rc);
  }
  return rc;
}

LONG Hive::InitSchema() {
  static const char* const kSchema[] = {
      "CREATE TABLE IF NOT EXISTS keys("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " parent INTEGER NOT NULL,"
      " name TEXT NOT NULL,"
      " folded TEXT NOT NULL,"
      " path TEXT NOT NULL UNIQUE)",
      "CREATE INDEX IF NOT EXISTS keys_by_parent ON keys(parent, folded)",
      "CREATE TABLE IF NOT EXISTS vals("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " key INTEGER NOT NULL,"
      " name TEXT NOT NULL,"
      " folded TEXT NOT NULL,"
      " type INTEGER NOT NULL,"
      " data BLOB NOT NULL,"
      " UNIQUE(key, folded))",
      // A key's values in the order written (the id), for enumerations.
      "CREATE INDEX IF NOT EXISTS vals_by_key ON vals(key)",
      "INSERT OR IGNORE INTO keys(id, parent, name, folded, path) VALUES(1, 0, '', '', '')",
      "PRAGMA user_version=1",
      "PRAGMA application_id=1364611655",
  };
  static_assert(kApplicationId == 1364611655 && kSchemaVersion == 1);
  auto exec = [this](const char* sql) { return Exec(sql, "cannot create the hive"); };
  // The journal mode is kept in the file; it cannot change inside a
  // transaction. Other processes may be setting up the same new hive: the
  // mode change and the transaction wait for them, and the schema's
  // statements do nothing where they were first.
  LONG rc = ExecWaiting("PRAGMA journal_mode=WAL", "cannot create the hive");
  if (rc != ERROR_SUCCESS) return rc;
  rc = ExecWaiting("BEGIN IMMEDIATE", "cannot create the hive");
  if (rc != ERROR_SUCCESS) return rc;
  for (const char* sql : kSchema) {
    rc = exec(sql);
    if (rc != ERROR_SUCCESS) {
      exec("ROLLBACK");
      return rc;
    }
  }
  rc = exec("COMMIT");
  if (rc != ERROR_SUCCESS) {
    exec("ROLLBACK");
    return rc;
  }
  initialized_ = true;
  return exec("PRAGMA synchronous=FULL");
}

sqlite3* Hive::Db(bool create, LONG* rc) {
  *rc = ERROR_SUCCESS;
  if (broken_ && (!db_ || (batch_depth_ == 0 && sqlite3_get_autocommit(db_)))) Close();
  if (!db_) {
    *rc = Open(create);
    if (*rc != ERROR_SUCCESS || !db_) return nullptr;
  }
  if (!initialized_) {
    if (!create) return nullptr;  // an empty file: nothing stored yet
    *rc = InitSchema();
    if (*rc != ERROR_SUCCESS) return nullptr;
  }
  return db_;
}

// --- reads ---

LONG Hive::FindKey(const std::string& folded_path, int64_t* id) {
  if (folded_path.empty()) {
    *id = kRootKeyId;
    return ERROR_SUCCESS;
  }
  LONG rc;
  if (!Db(false, &rc)) return rc != ERROR_SUCCESS ? rc : ERROR_FILE_NOT_FOUND;
  Stmt s(*this, "SELECT id FROM keys WHERE path = ?1", &rc);
  if (!s) return rc;
  s.Text(1, folded_path);
  const int r = s.Step(&rc);
  if (r == SQLITE_ROW) *id = s.ColInt(0);
  return rc != ERROR_SUCCESS ? rc : r == SQLITE_ROW ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG Hive::CheckKey(int64_t id) {
  LONG rc;
  if (!Db(false, &rc)) return rc != ERROR_SUCCESS ? rc : id == kRootKeyId ? ERROR_SUCCESS : ERROR_KEY_DELETED;
  Stmt s(*this, "SELECT 1 FROM keys WHERE id = ?1", &rc);
  if (!s) return rc;
  const int r = s.Int(1, id).Step(&rc);
  return rc != ERROR_SUCCESS ? rc : r == SQLITE_ROW ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

LONG Hive::GetValue(int64_t key, const std::string& folded_name, DWORD* type, std::string* data) {
  LONG rc;
  if (!Db(false, &rc)) return rc != ERROR_SUCCESS ? rc : ERROR_FILE_NOT_FOUND;
  Stmt s(*this, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2", &rc);
  if (!s) return rc;
  const int r = s.Int(1, key).Text(2, folded_name).Step(&rc);
  if (rc != ERROR_SUCCESS) return rc;
  if (r != SQLITE_ROW) return ERROR_FILE_NOT_FOUND;
  *type = static_cast<DWORD>(s.ColInt(0));
  *data = s.ColText(1);
  return ERROR_SUCCESS;
}

bool Hive::Continues(const Cursor& c, int64_t key, DWORD index, int64_t* version,
                     int64_t* changes, LONG* rc) {
  // data_version changes when another connection commits; our own writes
  // count in total_changes. The state is read before the rows, so a change
  // between the two makes the next call start over rather than continue.
  *version = -1;
  Stmt s(*this, "PRAGMA data_version", rc);
  if (s && s.Step(rc) == SQLITE_ROW) *version = s.ColInt(0);
  *changes = sqlite3_total_changes64(db_);
  return index > 0 && c.key == key && c.next == index && c.version == *version &&
         c.changes == *changes && *version >= 0;
}

LONG Hive::SubkeyAt(int64_t key, DWORD index, std::string* name) {
  LONG rc;
  if (!Db(false, &rc)) return rc != ERROR_SUCCESS ? rc : ERROR_NO_MORE_ITEMS;
  int64_t version, changes;
  const bool next = Continues(subkeys_, key, index, &version, &changes, &rc);
  subkeys_.key = 0;
  Stmt s(*this,
         next ? "SELECT name, folded FROM keys WHERE parent = ?1 AND folded > ?2 ORDER BY folded LIMIT 1"
              : "SELECT name, folded FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2",
         &rc);
  if (!s) return rc;
  s.Int(1, key);
  if (next)
    s.Text(2, subkeys_.after_name);
  else
    s.Int(2, index);
  const int r = s.Step(&rc);
  if (rc != ERROR_SUCCESS) return rc;
  if (r != SQLITE_ROW) return ERROR_NO_MORE_ITEMS;
  *name = s.ColText(0);
  subkeys_ = {key, index + 1, 0, s.ColText(1), version, changes};
  return ERROR_SUCCESS;
}

LONG Hive::ValueAt(int64_t key, DWORD index, std::string* name, DWORD* type, std::string* data) {
  LONG rc;
  if (!Db(false, &rc)) return rc != ERROR_SUCCESS ? rc : ERROR_NO_MORE_ITEMS;
  int64_t version, changes;
  const bool next = Continues(values_, key, index, &version, &changes, &rc);
  Stmt s(*this,
         next ? "SELECT id, name, type, data FROM vals WHERE key = ?1 AND id > ?2 ORDER BY id LIMIT 1"
              : "SELECT id, name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
         &rc);
  if (!s) return rc;
  const int r = s.Int(1, key).Int(2, next ? values_.after_id : index).Step(&rc);
  values_.key = 0;
  if (rc != ERROR_SUCCESS) return rc;
  if (r != SQLITE_ROW) return ERROR_NO_MORE_ITEMS;
  *name = s.ColText(1);
  *type = static_cast<DWORD>(s.ColInt(2));
  *data = s.ColText(3);
  values_ = {key, index + 1, s.ColInt(0), {}, version, changes};
  return ERROR_SUCCESS;
}

LONG Hive::Info(int64_t key, KeyInfo* info) {
  *info = KeyInfo{};
  LONG rc = CheckKey(key);
  if (rc != ERROR_SUCCESS) return rc;
  if (!Db(false, &rc)) return rc;
  {
    Stmt s(*this, "SELECT count(*), coalesce(max(length(name)), 0) FROM keys WHERE parent = ?1",
           &rc);
    if (!s) return rc;
    if (s.Int(1, key).Step(&rc) == SQLITE_ROW) {
      info->subkeys = static_cast<DWORD>(s.ColInt(0));
      info->max_subkey_len = static_cast<DWORD>(s.ColInt(1));
    }
  }
  if (rc != ERROR_SUCCESS) return rc;
  Stmt s(*this,
         "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(data)), 0)"
         " FROM vals WHERE key = ?1",
         &rc);
  if (!s) return rc;
  if (s.Int(1, key).Step(&rc) == SQLITE_ROW) {
    info->values = static_cast<DWORD>(s.ColInt(0));
    info->max_value_name_len = static_cast<DWORD>(s.ColInt(1));
    info->max_value_len = static_cast<DWORD>(s.ColInt(2));
  }
  return rc;
}

// --- writes ---

LONG Hive::CreatePath(int64_t base, const std::string& base_path,
                      const std::vector<std::string>& names, int64_t* id, bool* created) {
  *created = false;
  LONG rc;
  if (!Db(true, &rc)) return rc;
  Txn txn(*this, &rc);
  if (rc != ERROR_SUCCESS) return rc;
  if ((rc = CheckKey(base)) != ERROR_SUCCESS) return rc;
  int64_t parent = base;
  std::string path = base_path;
  for (const std::string& name : names) {
    const std::string folded = FoldCase(name);
    path = path.empty() ? folded : path + "\\" + folded;
    int64_t found = 0;
    rc = FindKey(path, &found);
    if (rc == ERROR_SUCCESS) {
      parent = found;
      continue;
    }
    if (rc != ERROR_FILE_NOT_FOUND) return rc;
    rc = ERROR_SUCCESS;
    Stmt s(*this, "INSERT INTO keys(parent, name, folded, path) VALUES(?1, ?2, ?3, ?4)", &rc);
    if (!s) return rc;
    s.Int(1, parent).Text(2, name).Text(3, folded).Text(4, path).Step(&rc);
    if (rc != ERROR_SUCCESS) return rc;
    parent = sqlite3_last_insert_rowid(db_);
    *created = true;
  }
  if ((rc = txn.Commit()) != ERROR_SUCCESS) return rc;
  *id = parent;
  return ERROR_SUCCESS;
}

LONG Hive::SetValue(int64_t key, std::string_view name, DWORD type, std::string_view data) {
  LONG rc;
  if (!Db(true, &rc)) return rc;
  Txn txn(*this, &rc);
  if (rc != ERROR_SUCCESS) return rc;
  if ((rc = CheckKey(key)) != ERROR_SUCCESS) return rc;
  {
    Stmt s(*this,
           "INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
           " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
           &rc);
    if (!s) return rc;
    s.Int(1, key).Text(2, name).Text(3, FoldCase(name)).Int(4, type).Blob(5, data).Step(&rc);
    if (rc != ERROR_SUCCESS) return rc;
  }
  return txn.Commit();
}

LONG Hive::DeleteKey(const std::string& folded_path) {
  LONG rc;
  if (!Db(false, &rc)) return rc != ERROR_SUCCESS ? rc : ERROR_FILE_NOT_FOUND;
  Txn txn(*this, &rc);
  if (rc != ERROR_SUCCESS) return rc;
  int64_t id = 0;
  if ((rc = FindKey(folded_path, &id)) != ERROR_SUCCESS) return rc;
  if (id == kRootKeyId) return ERROR_ACCESS_DENIED;
  {
    Stmt s(*this, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1", &rc);
    if (!s) return rc;
    const int r = s.Int(1, id).Step(&rc);
    if (rc != ERROR_SUCCESS) return rc;
    if (r == SQLITE_ROW) return ERROR_ACCESS_DENIED;  // it has subkeys
  }
  for (const char* sql : {"DELETE FROM vals WHERE key = ?1", "DELETE FROM keys WHERE id = ?1"}) {
    Stmt s(*this, sql, &rc);
    if (!s) return rc;
    s.Int(1, id).Step(&rc);
    if (rc != ERROR_SUCCESS) return rc;
  }
  return txn.Commit();
}

LONG Hive::DeleteValue(int64_t key, const std::string& folded_name) {
  LONG rc;
  if (!Db(false, &rc)) return rc != ERROR_SUCCESS ? rc : ERROR_FILE_NOT_FOUND;
  Txn txn(*this, &rc);
  if (rc != ERROR_SUCCESS) return rc;
  if ((rc = CheckKey(key)) != ERROR_SUCCESS) return rc;
  {
    Stmt s(*this, "DELETE FROM vals WHERE key = ?1 AND folded = ?2", &rc);
    if (!s) return rc;
    s.Int(1, key).Text(2, folded_name).Step(&rc);
    if (rc != ERROR_SUCCESS) return rc;
    if (sqlite3_changes(db_) == 0) return ERROR_FILE_NOT_FOUND;
  }
  return txn.Commit();
}

LONG Hive::Begin() {
  LONG rc;
  if (!Db(true, &rc)) return rc;
  const std::string sql = batch_depth_ == 0 ? std::string("BEGIN IMMEDIATE")
                                            : "SAVEPOINT batch" + std::to_string(batch_depth_);
  if ((rc = Exec(sql.c_str(), "cannot write")) != ERROR_SUCCESS) return rc;
  ++batch_depth_;
  return ERROR_SUCCESS;
}

LONG Hive::Commit() {
  if (batch_depth_ == 0) return ERROR_INVALID_PARAMETER;
  const std::string sql = batch_depth_ == 1 ? std::string("COMMIT")
                                            : "RELEASE batch" + std::to_string(batch_depth_ - 1);
  const LONG rc = Exec(sql.c_str(), "cannot write");
  if (rc != ERROR_SUCCESS) return rc;
  --batch_depth_;
  return ERROR_SUCCESS;
}

void Hive::Rollback() {
  if (batch_depth_ == 0 || !db_) return;
  --batch_depth_;
  if (batch_depth_ == 0) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return;
  }
  const std::string name = "batch" + std::to_string(batch_depth_);
  sqlite3_exec(db_, ("ROLLBACK TO " + name).c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(db_, ("RELEASE " + name).c_str(), nullptr, nullptr, nullptr);
}

void Hive::BeginRead() {
  mu_.lock();
  if (read_depth_++ > 0 || batch_depth_ > 0) return;
  LONG rc;
  if (!Db(false, &rc) || !sqlite3_get_autocommit(db_)) return;
  // Deferred: the read lock is taken by the first read and kept.
  Stmt s(*this, "BEGIN", &rc);
  reading_ = s && s.Step(&rc) == SQLITE_DONE;
}

void Hive::EndRead() {
  if (--read_depth_ == 0 && reading_) {
    if (db_ && !sqlite3_get_autocommit(db_)) {
      LONG rc;
      Stmt s(*this, "COMMIT", &rc);
      if (s) s.Step(&rc);
    }
    reading_ = false;
  }
  mu_.unlock();
}

std::string Hive::IntegrityCheck() {
  LONG rc;
  if (!Db(false, &rc)) return rc == ERROR_SUCCESS ? "ok" : LastErrorDetail();
  Stmt s(*this, "PRAGMA integrity_check", &rc);
  if (!s) return LastErrorDetail();
  return s.Step(&rc) == SQLITE_ROW ? s.ColText(0) : LastErrorDetail();
}

}  // namespace registry::internal

namespace registry {

std::string LastErrorDetail() { return internal::tls_detail; }

uint64_t NumberOf(DWORD type, std::string_view data) {
  const size_t width = type == REG_QWORD ? 8 : (type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN ? 4 : 0);
  uint64_t v = 0;
  for (size_t i = 0; i < width; ++i) {
    const uint64_t byte = i < data.size() ? static_cast<uint8_t>(data[i]) : 0;
    v |= type == REG_DWORD_BIG_ENDIAN ? byte << (8 * (width - 1 - i)) : byte << (8 * i);
  }
  return v;
}

std::string ErrorText(LONG rc) {
  std::string text;
  switch (rc) {
    case ERROR_SUCCESS: text = "The operation completed successfully."; break;
    case ERROR_FILE_NOT_FOUND: text = "The key or value does not exist."; break;
    case ERROR_ACCESS_DENIED: text = "Access is denied."; break;
    case ERROR_INVALID_HANDLE: text = "The key handle is invalid."; break;
    case ERROR_INVALID_DATA: text = "The registry file is malformed."; break;
    case ERROR_BAD_NETPATH: text = "Remote registries are not supported."; break;
    case ERROR_BAD_PATHNAME: text = "The key path has an empty name in it."; break;
    case ERROR_INVALID_PARAMETER: text = "A name is too long or a value is invalid."; break;
    case ERROR_REGISTRY_CORRUPT: text = "The registry file is damaged."; break;
    case ERROR_REGISTRY_IO_FAILED: text = "The registry file cannot be read or written."; break;
    case ERROR_KEY_DELETED: text = "The key has been deleted."; break;
    default: text = "Registry error " + std::to_string(rc) + "."; break;
  }
  const std::string detail = LastErrorDetail();
  if (rc != ERROR_SUCCESS && !detail.empty()) text += " (" + detail + ")";
  return text;
}

}  // namespace registry
