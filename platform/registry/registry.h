// The registry store: hives of keys and typed values, reached through the
// handle-based calls a Windows program makes on its registry.
//
// Every call returns a Win32 error code (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND,
// ERROR_MORE_DATA, ...) and never throws. When a call fails because a hive
// file cannot be opened, read or written, LastErrorDetail() names the file
// and says why; the file itself is never replaced or truncated.
//
// Hives and their files (one SQLite database each, in WAL mode, opened once
// per process and shared by every library of the process):
//   HKEY_LOCAL_MACHINE  hklm.sqlite   in $QV_REGISTRY_DIR, else /var/lib/quorvel
//   HKEY_USERS          hku.sqlite    in $QV_REGISTRY_DIR, else /var/lib/quorvel
//   HKEY_CURRENT_USER   hkcu.sqlite   in $QV_REGISTRY_DIR, else
//                                     $XDG_CONFIG_HOME/quorvel (~/.config/quorvel)
//   HKEY_CLASSES_ROOT   the Software\Classes key of HKEY_LOCAL_MACHINE
// A hive file is created by the first write into it; reading a hive that has
// no file yet sees an empty hive.
//
// Key paths are backslash-separated. Key and value names compare without
// regard to case (Unicode case folding) and keep the case they were created
// with. Subkeys enumerate in name order, values in the order they were
// first set. A value keeps its type number and its bytes exactly. Text is
// UTF-8; name lengths count characters.
//
// Several threads may call at once; each hive serialises its own calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#define REGISTRY_EXPORT __attribute__((visibility("default")))

namespace registry {

using LONG = int32_t;
using DWORD = uint32_t;
using REGSAM = uint32_t;

// A key handle: one of the predefined roots below, or a key opened by
// RegOpenKeyEx, RegCreateKeyEx or RegConnectRegistry (close it with
// RegCloseKey, or hold it in a UniqueKey).
using HKEY = uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
inline constexpr DWORD REG_LINK = 6;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_RESOURCE_LIST = 8;
inline constexpr DWORD REG_FULL_RESOURCE_DESCRIPTOR = 9;
inline constexpr DWORD REG_RESOURCE_REQUIREMENTS_LIST = 10;
inline constexpr DWORD REG_QWORD = 11;

// Access rights asked for when opening a key. A handle allows only what it
// was opened with: setting a value through a handle opened for
// KEY_QUERY_VALUE fails with ERROR_ACCESS_DENIED.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Results.
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;    // no such key or value
inline constexpr LONG ERROR_ACCESS_DENIED = 5;     // no right, a key with subkeys, a root
inline constexpr LONG ERROR_INVALID_HANDLE = 6;    // not a handle (0 is none)
inline constexpr LONG ERROR_INVALID_DATA = 13;     // a malformed .reg file
inline constexpr LONG ERROR_BAD_NETPATH = 53;      // a remote registry
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_BAD_PATHNAME = 161;    // an empty name inside a key path
inline constexpr LONG ERROR_MORE_DATA = 234;       // the buffer is too small; size set
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;   // enumeration index past the end
inline constexpr LONG ERROR_REGISTRY_CORRUPT = 1015;    // the hive file is damaged
inline constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016;  // the hive file cannot be read or written
inline constexpr LONG ERROR_KEY_DELETED = 1018;    // the key of the handle was deleted

// RegCreateKeyEx dispositions.
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Longest key name (one path element) and value name, in characters.
inline constexpr DWORD kMaxKeyNameLength = 255;
inline constexpr DWORD kMaxValueNameLength = 16383;

// Opens `sub_key` below `key` ("" opens `key` itself again).
REGISTRY_EXPORT LONG RegOpenKeyEx(HKEY key, std::string_view sub_key, DWORD options, REGSAM sam,
                                  HKEY* result);

// Opens `sub_key` below `key`, creating it and any missing keys on its path.
// `disposition` (optional) tells which happened.
REGISTRY_EXPORT LONG RegCreateKeyEx(HKEY key, std::string_view sub_key, DWORD options, REGSAM sam,
                                    HKEY* result, DWORD* disposition = nullptr);

REGISTRY_EXPORT LONG RegCloseKey(HKEY key);

// Reads value `name` ("" is the key's default value). With `data` null, or
// *size smaller than the value, it stores the value's byte count in *size
// and returns ERROR_SUCCESS or ERROR_MORE_DATA respectively; otherwise it
// copies the bytes and sets *size to their count. `type` and `size` may be
// null when not wanted (then `data` must be null too).
REGISTRY_EXPORT LONG RegQueryValueEx(HKEY key, std::string_view name, DWORD* type, uint8_t* data,
                                     DWORD* size);

// Stores `size` bytes as value `name` of type `type`, replacing any value
// of that name (which keeps its place and the case of its name).
REGISTRY_EXPORT LONG RegSetValueEx(HKEY key, std::string_view name, DWORD type,
                                   const uint8_t* data, DWORD size);

// Deletes `sub_key` below `key` with its values. A key that has subkeys, and
// a root, cannot be deleted (ERROR_ACCESS_DENIED).
REGISTRY_EXPORT LONG RegDeleteKey(HKEY key, std::string_view sub_key);

// Deletes `sub_key` below `key` with all its subkeys and values, as one
// transaction.
REGISTRY_EXPORT LONG RegDeleteTree(HKEY key, std::string_view sub_key);

REGISTRY_EXPORT LONG RegDeleteValue(HKEY key, std::string_view name);

// The name of subkey number `index` (from 0). `*cch_name` is the room in
// characters, counting a terminator: a name of *cch_name characters or more
// gives ERROR_MORE_DATA. On success *cch_name is the name's length.
REGISTRY_EXPORT LONG RegEnumKeyEx(HKEY key, DWORD index, std::string* name, DWORD* cch_name);

// Value number `index` (from 0): its name with the room rule of
// RegEnumKeyEx, and, when asked, its type and bytes as RegQueryValueEx.
REGISTRY_EXPORT LONG RegEnumValue(HKEY key, DWORD index, std::string* name, DWORD* cch_name,
                                  DWORD* type, uint8_t* data, DWORD* size);

// Value `name` whole: its type (when `type` is not null) and all its bytes,
// read at once, with no buffer to size first. Fails as RegQueryValueEx.
REGISTRY_EXPORT LONG ReadValue(HKEY key, std::string_view name, DWORD* type, std::string* data);

// Value number `index` whole: its name, type (when `type` is not null) and
// bytes, with no room to size first. Fails as RegEnumValue.
REGISTRY_EXPORT LONG ReadValueAt(HKEY key, DWORD index, std::string* name, DWORD* type,
                                 std::string* data);

// Counts and longest lengths (names in characters, data in bytes); any
// pointer may be null.
REGISTRY_EXPORT LONG RegQueryInfoKey(HKEY key, DWORD* subkeys, DWORD* max_subkey_len,
                                     DWORD* values, DWORD* max_value_name_len,
                                     DWORD* max_value_len);

// A root on another machine. This store has no network access: an empty
// name gives the local root, any machine name ERROR_BAD_NETPATH.
REGISTRY_EXPORT LONG RegConnectRegistry(std::string_view machine, HKEY root, HKEY* result);

// Why the last failed call of this thread failed, when a hive file was the
// cause ("registry hive /path/hkcu.sqlite: file is not a database"); empty
// otherwise.
REGISTRY_EXPORT std::string LastErrorDetail();

// A result code as a sentence ("Access is denied."), followed by the
// calling thread's failure detail in brackets when a hive file was the
// cause. The one place where codes become text, as curl_easy_strerror is
// for libcurl.
REGISTRY_EXPORT std::string ErrorText(LONG rc);

// The number in the bytes of a REG_DWORD (4 bytes, least significant
// first), REG_DWORD_BIG_ENDIAN (4, most significant first) or REG_QWORD (8,
// least significant first) value. Missing bytes count as zero; extra bytes
// are ignored; other types give 0.
REGISTRY_EXPORT uint64_t NumberOf(DWORD type, std::string_view data);

// The file that holds the hive of `root` (HKEY_CLASSES_ROOT gives the
// machine hive); empty for anything else.
REGISTRY_EXPORT std::string HiveFile(HKEY root);

// A series of reads from one hive as one read transaction: within the
// object's life, the reads of this thread from the hive of `root` see one
// unchanging state of it and take the hive file's locks only once, which
// makes a series of reads several times faster. A write in the meantime
// ends the series (later reads see the new state). Other threads wait for
// the hive meanwhile; keep it short.
class REGISTRY_EXPORT ReadSeries {
 public:
  explicit ReadSeries(HKEY root);
  ~ReadSeries();
  ReadSeries(const ReadSeries&) = delete;
  ReadSeries& operator=(const ReadSeries&) = delete;

 private:
  void* hive_;
};

// Owns an open key handle and closes it.
class UniqueKey {
 public:
  UniqueKey() = default;
  explicit UniqueKey(HKEY key) : key_(key) {}
  UniqueKey(UniqueKey&& o) noexcept : key_(o.release()) {}
  UniqueKey& operator=(UniqueKey&& o) noexcept {
    if (this != &o) reset(o.release());
    return *this;
  }
  UniqueKey(const UniqueKey&) = delete;
  UniqueKey& operator=(const UniqueKey&) = delete;
  ~UniqueKey() { reset(); }

  HKEY get() const { return key_; }
  // For the result argument of the opening calls.
  HKEY* put() {
    reset();
    return &key_;
  }
  HKEY release() {
    HKEY k = key_;
    key_ = 0;
    return k;
  }
  void reset(HKEY key = 0) {
    if (key_) RegCloseKey(key_);
    key_ = key;
  }
  explicit operator bool() const { return key_ != 0; }

 private:
  HKEY key_ = 0;
};

}  // namespace registry
