// The registry calls: predefined roots, the handle table, and the hives of
// the process (one connection each, shared by every library).
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "qv/text.h"
#include "registry/hive.h"
#include "registry/registry.h"
#include "registry/store.h"
#include "registry/unicode.h"
#include "shell/folders.h"

namespace registry {

namespace {

using internal::Hive;
using internal::kRootKeyId;

// An open key: where it is and what it may do.
struct KeyRef {
  Hive* hive = nullptr;
  int64_t id = 0;      // 0: a predefined root whose key is not stored yet
  std::string path;    // folded path from the hive's root
  std::string display; // the same path as written, for a root not stored yet
  REGSAM sam = KEY_ALL_ACCESS;
  bool predefined = false;
};
using KeyPtr = std::shared_ptr<const KeyRef>;

std::string EnvDir(const char* name) {
  const char* v = std::getenv(name);
  return v && v[0] == '/' ? std::string(v) : std::string();
}

std::string MachineDir() {
  if (const char* d = std::getenv("QV_REGISTRY_DIR"); d && *d) return d;
  return "/var/lib/quorvel";
}

std::string UserDir() {
  if (const char* d = std::getenv("QV_REGISTRY_DIR"); d && *d) return d;
  std::string config = EnvDir("XDG_CONFIG_HOME");
  if (config.empty()) config = shell::HomeFolder().value_or("/") + "/.config";
  return config + "/quorvel";
}

class Store {
 public:
  // The hive stored in `file`, opened once for the life of the process.
  Hive* HiveAt(const std::string& file, unsigned mode) {
    std::lock_guard lock(mu_);
    auto& h = hives_[file];
    if (!h) h = std::make_unique<Hive>(file, mode);
    return h.get();
  }

  KeyPtr Find(HKEY key) {
    if (key >= HKEY_CLASSES_ROOT && key <= HKEY_USERS) return Predefined(key);
    std::lock_guard lock(mu_);
    auto it = handles_.find(key);
    if (it == handles_.end()) return nullptr;
    return it->second;
  }

  HKEY Add(KeyRef ref) {
    std::lock_guard lock(mu_);
    // Handles are small even numbers, below the predefined roots; a number
    // is not used again while the process can still hold it.
    do {
      next_ += 4;
      if (next_ >= HKEY_CLASSES_ROOT) next_ = 0x1000;
    } while (handles_.count(next_));
    handles_.emplace(next_, std::make_shared<const KeyRef>(std::move(ref)));
    return next_;
  }

  bool Remove(HKEY key) {
    std::lock_guard lock(mu_);
    return handles_.erase(key) > 0;
  }

  static KeyPtr Predefined(HKEY root);

 private:
  std::mutex mu_;
  std::map<std::string, std::unique_ptr<Hive>> hives_;
  std::unordered_map<HKEY, KeyPtr> handles_;
  HKEY next_ = 0x1000;
};

// Never destroyed: other libraries may still close keys while the process
// exits.
Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

std::string HivePath(HKEY root) {
  switch (root) {
    case HKEY_CLASSES_ROOT:
    case HKEY_LOCAL_MACHINE: return MachineDir() + "/hklm.sqlite";
    case HKEY_USERS: return MachineDir() + "/hku.sqlite";
    case HKEY_CURRENT_USER: return UserDir() + "/hkcu.sqlite";
    default: return {};
  }
}

KeyPtr Store::Predefined(HKEY root) {
  // The key of each root, made again only when the folders named by the
  // environment change (tests move them within a process).
  struct Cached {
    std::string machine, user;
    KeyPtr roots[4];
  };
  thread_local Cached cache;
  // Every registry call passes here: compare the environment's folders
  // with the cached ones without building the paths again.
  thread_local std::string registry_dir, config_home, home;
  auto same = [](const char* name, std::string* seen) {
    const char* v = std::getenv(name);
    if (!v) v = "";
    if (*seen == v) return true;
    *seen = v;
    return false;
  };
  const bool unchanged = same("QV_REGISTRY_DIR", &registry_dir) &
                         same("XDG_CONFIG_HOME", &config_home) & same("HOME", &home);
  if (!unchanged || cache.machine.empty()) {
    const std::string machine = MachineDir(), user = UserDir();
    if (machine != cache.machine || user != cache.user) cache = Cached{machine, user, {}};
  }
  KeyPtr& cached = cache.roots[root - HKEY_CLASSES_ROOT];
  if (cached) return cached;
  // The user's hive may hold secrets (a proxy password): only its owner
  // reads it. The machine hives are readable by every user.
  const unsigned mode = root == HKEY_CURRENT_USER ? 0600 : 0644;
  KeyRef ref;
  ref.hive = TheStore().HiveAt(HivePath(root), mode);
  ref.predefined = true;
  if (root == HKEY_CLASSES_ROOT) {
    ref.path = "software\\classes";
    ref.display = "Software\\Classes";
  } else {
    ref.id = kRootKeyId;
  }
  cached = std::make_shared<const KeyRef>(std::move(ref));
  return cached;
}

// Splits a key path into names. One trailing backslash is allowed; an
// empty name elsewhere is not.
LONG SplitPath(std::string_view sub_key, std::vector<std::string>* names) {
  names->clear();
  if (sub_key.empty()) return ERROR_SUCCESS;
  if (sub_key.back() == '\\') sub_key.remove_suffix(1);
  while (true) {
    const size_t slash = sub_key.find('\\');
    std::string_view name = sub_key.substr(0, slash);
    if (name.empty()) return ERROR_BAD_PATHNAME;
    if (qv::text::Length(name) > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
    names->emplace_back(name);
    if (slash == std::string_view::npos) break;
    sub_key.remove_prefix(slash + 1);
  }
  return ERROR_SUCCESS;
}

std::string JoinFolded(std::string path, const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    if (!path.empty()) path += '\\';
    path += internal::FoldCase(n);
  }
  return path;
}

// The stored id of the key of `ref`: ERROR_FILE_NOT_FOUND for a predefined
// root that is not stored yet.
LONG IdOf(const KeyRef& ref, int64_t* id) {
  if (ref.id) {
    *id = ref.id;
    return ERROR_SUCCESS;
  }
  return ref.hive->FindKey(ref.path, id);
}

// Like IdOf, creating the key of a predefined root when it is not stored.
LONG CreatedIdOf(const KeyRef& ref, int64_t* id) {
  if (ref.id) {
    *id = ref.id;
    return ERROR_SUCCESS;
  }
  std::vector<std::string> names;
  SplitPath(ref.display, &names);
  bool created = false;
  return ref.hive->CreatePath(kRootKeyId, "", names, id, &created);
}

// Looks up `key` and checks it allows `needed`; clears the thread's detail.
LONG Begin(HKEY key, REGSAM needed, KeyPtr* ref) {
  internal::SetErrorDetail({});
  KeyPtr found = TheStore().Find(key);
  if (!found) return ERROR_INVALID_HANDLE;
  if ((found->sam & needed) != needed) return ERROR_ACCESS_DENIED;
  *ref = std::move(found);
  return ERROR_SUCCESS;
}

LONG CopyData(const std::string& bytes, uint8_t* data, DWORD* size) {
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  const DWORD needed = static_cast<DWORD>(bytes.size());
  if (!data) {
    *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (needed) std::memcpy(data, bytes.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

LONG CopyName(const std::string& found, std::string* name, DWORD* cch_name) {
  const size_t chars = qv::text::Length(found);
  if (!cch_name || chars + 1 > *cch_name) return ERROR_MORE_DATA;
  *name = found;
  *cch_name = static_cast<DWORD>(chars);
  return ERROR_SUCCESS;
}

}  // namespace

namespace internal {

Hive* HiveOf(HKEY root) {
  return root >= HKEY_CLASSES_ROOT && root <= HKEY_USERS ? Store::Predefined(root)->hive : nullptr;
}

Batch::~Batch() {
  for (auto it = hives_.rbegin(); it != hives_.rend(); ++it)
    if (it->open) it->hive->Rollback();
}

LONG Batch::Add(HKEY root) {
  Hive* hive = HiveOf(root);
  return hive ? AddHive(hive) : ERROR_INVALID_HANDLE;
}

LONG Batch::AddHive(Hive* hive) {
  for (const Entry& e : hives_)
    if (e.hive == hive) return ERROR_SUCCESS;
  std::unique_lock lock(hive->mutex());
  LONG rc = hive->Begin();
  if (rc != ERROR_SUCCESS) return rc;
  hives_.push_back(Entry{hive, std::move(lock), true});
  return ERROR_SUCCESS;
}

LONG Batch::Commit() {
  for (Entry& e : hives_) {
    if (!e.open) continue;
    LONG rc = e.hive->Commit();
    if (rc != ERROR_SUCCESS) return rc;
    e.open = false;
  }
  return ERROR_SUCCESS;
}

}  // namespace internal

std::string HiveFile(HKEY root) { return HivePath(root); }

ReadSeries::ReadSeries(HKEY root) : hive_(internal::HiveOf(root)) {
  if (hive_) static_cast<Hive*>(hive_)->BeginRead();
}

ReadSeries::~ReadSeries() {
  if (hive_) static_cast<Hive*>(hive_)->EndRead();
}

namespace {

// The common start of the opening calls: the base key, the names of the
// path below it, and the new handle's record (still at the base key).
LONG BeginOpen(HKEY key, std::string_view sub_key, REGSAM sam, HKEY* result, KeyPtr* base,
               std::vector<std::string>* names, KeyRef* opened) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = 0;
  LONG rc = Begin(key, 0, base);
  if (rc != ERROR_SUCCESS) return rc;
  if ((rc = SplitPath(sub_key, names)) != ERROR_SUCCESS) return rc;
  *opened = **base;
  opened->sam = sam;
  opened->predefined = false;
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, std::string_view sub_key, DWORD /*options*/, REGSAM sam,
                  HKEY* result) {
  KeyPtr ref;
  KeyRef opened;
  std::vector<std::string> names;
  LONG rc = BeginOpen(key, sub_key, sam, result, &ref, &names, &opened);
  if (rc != ERROR_SUCCESS) return rc;
  if (!names.empty()) {
    opened.path = JoinFolded(ref->path, names);
    std::lock_guard lock(ref->hive->mutex());
    if ((rc = ref->hive->FindKey(opened.path, &opened.id)) != ERROR_SUCCESS) return rc;
  } else if (ref->id) {
    std::lock_guard lock(ref->hive->mutex());
    if ((rc = ref->hive->CheckKey(ref->id)) != ERROR_SUCCESS) return rc;
  }
  *result = TheStore().Add(std::move(opened));
  return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY key, std::string_view sub_key, DWORD /*options*/, REGSAM sam,
                    HKEY* result, DWORD* disposition) {
  KeyPtr ref;
  KeyRef created;
  std::vector<std::string> names;
  LONG rc = BeginOpen(key, sub_key, sam, result, &ref, &names, &created);
  if (rc != ERROR_SUCCESS) return rc;
  if (!names.empty() && !(ref->sam & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  created.path = JoinFolded(ref->path, names);
  bool is_new = false;
  {
    std::lock_guard lock(ref->hive->mutex());
    if (ref->id) {
      rc = ref->hive->CreatePath(ref->id, ref->path, names, &created.id, &is_new);
    } else {
      std::vector<std::string> all;
      SplitPath(ref->display, &all);
      all.insert(all.end(), names.begin(), names.end());
      rc = ref->hive->CreatePath(kRootKeyId, "", all, &created.id, &is_new);
    }
  }
  if (rc != ERROR_SUCCESS) return rc;
  if (disposition) *disposition = is_new ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = TheStore().Add(std::move(created));
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (key >= HKEY_CLASSES_ROOT && key <= HKEY_USERS) return ERROR_SUCCESS;
  return TheStore().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG ReadValue(HKEY key, std::string_view name, DWORD* type, std::string* data) {
  KeyPtr ref;
  LONG rc = Begin(key, KEY_QUERY_VALUE, &ref);
  if (rc != ERROR_SUCCESS) return rc;
  std::lock_guard lock(ref->hive->mutex());
  int64_t id = 0;
  if ((rc = IdOf(*ref, &id)) != ERROR_SUCCESS) return rc;
  DWORD found_type = REG_NONE;
  if ((rc = ref->hive->GetValue(id, internal::FoldCase(name), &found_type, data)) != ERROR_SUCCESS)
    return rc;
  if (type) *type = found_type;
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, std::string_view name, DWORD* type, uint8_t* data, DWORD* size) {
  std::string bytes;
  const LONG rc = ReadValue(key, name, type, &bytes);
  return rc != ERROR_SUCCESS ? rc : CopyData(bytes, data, size);
}

LONG RegSetValueEx(HKEY key, std::string_view name, DWORD type, const uint8_t* data, DWORD size) {
  KeyPtr ref;
  LONG rc = Begin(key, KEY_SET_VALUE, &ref);
  if (rc != ERROR_SUCCESS) return rc;
  if (qv::text::Length(name) > kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
  if (size && !data) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(ref->hive->mutex());
  int64_t id = 0;
  if ((rc = CreatedIdOf(*ref, &id)) != ERROR_SUCCESS) return rc;
  return ref->hive->SetValue(id, name, type,
                            std::string_view(reinterpret_cast<const char*>(data), size));
}

namespace {

// The common start of the deleting calls: the base key and the folded path
// of the key to delete. A root is never deleted.
LONG BeginDelete(HKEY key, std::string_view sub_key, KeyPtr* ref, std::string* path) {
  LONG rc = Begin(key, 0, ref);
  if (rc != ERROR_SUCCESS) return rc;
  std::vector<std::string> names;
  if ((rc = SplitPath(sub_key, &names)) != ERROR_SUCCESS) return rc;
  if (names.empty() && (*ref)->predefined) return ERROR_ACCESS_DENIED;
  *path = JoinFolded((*ref)->path, names);
  return ERROR_SUCCESS;
}

// Deletes the key at `path` and everything below it; the hive is locked.
LONG DeleteTreeAt(Hive* hive, const std::string& path) {
  int64_t id = 0;
  LONG rc = hive->FindKey(path, &id);
  if (rc != ERROR_SUCCESS) return rc;
  while (true) {
    std::string child;
    rc = hive->SubkeyAt(id, 0, &child);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) return rc;
    rc = DeleteTreeAt(hive, path.empty() ? internal::FoldCase(child)
                                         : path + "\\" + internal::FoldCase(child));
    if (rc != ERROR_SUCCESS) return rc;
  }
  return hive->DeleteKey(path);
}

}  // namespace

LONG RegDeleteKey(HKEY key, std::string_view sub_key) {
  KeyPtr ref;
  std::string path;
  LONG rc = BeginDelete(key, sub_key, &ref, &path);
  if (rc != ERROR_SUCCESS) return rc;
  std::lock_guard lock(ref->hive->mutex());
  return ref->hive->DeleteKey(path);
}

LONG RegDeleteTree(HKEY key, std::string_view sub_key) {
  KeyPtr ref;
  std::string path;
  LONG rc = BeginDelete(key, sub_key, &ref, &path);
  if (rc != ERROR_SUCCESS) return rc;
  {
    // Nothing to delete: no need to create a hive file for the transaction.
    std::lock_guard lock(ref->hive->mutex());
    int64_t id = 0;
    if ((rc = ref->hive->FindKey(path, &id)) != ERROR_SUCCESS) return rc;
  }
  internal::Batch batch;
  if ((rc = batch.AddHive(ref->hive)) != ERROR_SUCCESS) return rc;
  if ((rc = DeleteTreeAt(ref->hive, path)) != ERROR_SUCCESS) return rc;
  return batch.Commit();
}

LONG RegDeleteValue(HKEY key, std::string_view name) {
  KeyPtr ref;
  LONG rc = Begin(key, KEY_SET_VALUE, &ref);
  if (rc != ERROR_SUCCESS) return rc;
  std::lock_guard lock(ref->hive->mutex());
  int64_t id = 0;
  if ((rc = IdOf(*ref, &id)) != ERROR_SUCCESS) return rc;
  return ref->hive->DeleteValue(id, internal::FoldCase(name));
}

LONG RegEnumKeyEx(HKEY key, DWORD index, std::string* name, DWORD* cch_name) {
  KeyPtr ref;
  LONG rc = Begin(key, KEY_ENUMERATE_SUB_KEYS, &ref);
  if (rc != ERROR_SUCCESS) return rc;
  std::lock_guard lock(ref->hive->mutex());
  int64_t id = 0;
  if ((rc = IdOf(*ref, &id)) != ERROR_SUCCESS) return rc == ERROR_FILE_NOT_FOUND ? ERROR_NO_MORE_ITEMS : rc;
  std::string found;
  if ((rc = ref->hive->SubkeyAt(id, index, &found)) != ERROR_SUCCESS) return rc;
  return CopyName(found, name, cch_name);
}

LONG ReadValueAt(HKEY key, DWORD index, std::string* name, DWORD* type, std::string* data) {
  KeyPtr ref;
  LONG rc = Begin(key, KEY_QUERY_VALUE, &ref);
  if (rc != ERROR_SUCCESS) return rc;
  std::lock_guard lock(ref->hive->mutex());
  int64_t id = 0;
  if ((rc = IdOf(*ref, &id)) != ERROR_SUCCESS) return rc == ERROR_FILE_NOT_FOUND ? ERROR_NO_MORE_ITEMS : rc;
  DWORD found_type = REG_NONE;
  if ((rc = ref->hive->ValueAt(id, index, name, &found_type, data)) != ERROR_SUCCESS) return rc;
  if (type) *type = found_type;
  return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY key, DWORD index, std::string* name, DWORD* cch_name, DWORD* type,
                  uint8_t* data, DWORD* size) {
  std::string found, bytes;
  DWORD found_type = REG_NONE;
  LONG rc = ReadValueAt(key, index, &found, &found_type, &bytes);
  if (rc != ERROR_SUCCESS) return rc;
  if ((rc = CopyName(found, name, cch_name)) != ERROR_SUCCESS) return rc;
  if (type) *type = found_type;
  return CopyData(bytes, data, size);
}

LONG RegQueryInfoKey(HKEY key, DWORD* subkeys, DWORD* max_subkey_len, DWORD* values,
                     DWORD* max_value_name_len, DWORD* max_value_len) {
  KeyPtr ref;
  LONG rc = Begin(key, KEY_QUERY_VALUE, &ref);
  if (rc != ERROR_SUCCESS) return rc;
  std::lock_guard lock(ref->hive->mutex());
  internal::KeyInfo info;
  int64_t id = 0;
  rc = IdOf(*ref, &id);
  if (rc == ERROR_SUCCESS)
    rc = ref->hive->Info(id, &info);
  else if (rc == ERROR_FILE_NOT_FOUND && ref->predefined)
    rc = ERROR_SUCCESS;  // a root with nothing stored yet
  if (rc != ERROR_SUCCESS) return rc;
  if (subkeys) *subkeys = info.subkeys;
  if (max_subkey_len) *max_subkey_len = info.max_subkey_len;
  if (values) *values = info.values;
  if (max_value_name_len) *max_value_name_len = info.max_value_name_len;
  if (max_value_len) *max_value_len = info.max_value_len;
  return ERROR_SUCCESS;
}

LONG RegConnectRegistry(std::string_view machine, HKEY root, HKEY* result) {
  internal::SetErrorDetail({});
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = 0;
  if (!machine.empty()) return ERROR_BAD_NETPATH;
  if (root < HKEY_CLASSES_ROOT || root > HKEY_USERS) return ERROR_INVALID_HANDLE;
  *result = root;
  return ERROR_SUCCESS;
}

}  // namespace registry
