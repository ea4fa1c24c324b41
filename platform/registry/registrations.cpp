#include "registry/registrations.h"

#include "registry/store.h"

namespace registry {

namespace {

// The default value of `sub_key` under HKCR as text; nullopt when missing
// or not text.
std::optional<std::string> DefaultText(const std::string& sub_key) {
  UniqueKey key;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, sub_key, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD type = 0;
  std::string data;
  if (ReadValue(key.get(), "", &type, &data) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::nullopt;
  if (const size_t nul = data.find('\0'); nul != std::string::npos) data.resize(nul);
  return data;
}

LONG SetText(const std::string& sub_key, std::string_view name, std::string_view text) {
  UniqueKey key;
  LONG rc = RegCreateKeyEx(HKEY_CLASSES_ROOT, sub_key, 0, KEY_ALL_ACCESS, key.put());
  if (rc != ERROR_SUCCESS) return rc;
  std::string data(text);
  data += '\0';
  return RegSetValueEx(key.get(), name, REG_SZ, reinterpret_cast<const uint8_t*>(data.data()),
                       static_cast<DWORD>(data.size()));
}

// Each is one name: never a path that could reach other keys.
bool SingleNames(std::string_view progid, std::string_view clsid) {
  return !progid.empty() && !clsid.empty() && progid.find('\\') == std::string_view::npos &&
         clsid.find('\\') == std::string_view::npos;
}

}  // namespace

std::optional<ClassRegistration> FindClassRegistration(std::string_view progid) {
  if (progid.empty()) return std::nullopt;
  auto clsid = DefaultText(std::string(progid) + "\\CLSID");
  if (!clsid || clsid->empty()) return std::nullopt;
  auto path = DefaultText("CLSID\\" + *clsid + "\\InprocServer32");
  if (!path || path->empty()) return std::nullopt;
  return ClassRegistration{*clsid, *path};
}

bool qv_find_class_registration(std::string_view progid, std::string* clsid, std::string* path) {
  auto reg = FindClassRegistration(progid);
  if (!reg) return false;
  *clsid = reg->clsid;
  *path = reg->path;
  return true;
}

LONG RegisterClassServer(std::string_view progid, std::string_view clsid,
                         std::string_view description, std::string_view path) {
  if (!SingleNames(progid, clsid)) return ERROR_INVALID_PARAMETER;
  internal::Batch batch;
  LONG rc = batch.Add(HKEY_CLASSES_ROOT);
  if (rc != ERROR_SUCCESS) return rc;
  const std::string prog(progid), cls = "CLSID\\" + std::string(clsid);
  const struct {
    std::string key;
    std::string_view name, text;
  } entries[] = {
      {prog, "", description},
      {prog + "\\CLSID", "", clsid},
      {cls, "", description},
      {cls + "\\ProgID", "", progid},
      {cls + "\\InprocServer32", "", path},
      {cls + "\\InprocServer32", "ThreadingModel", "Apartment"},
  };
  for (const auto& e : entries)
    if ((rc = SetText(e.key, e.name, e.text)) != ERROR_SUCCESS) return rc;
  return batch.Commit();
}

LONG UnregisterClassServer(std::string_view progid, std::string_view clsid) {
  if (!SingleNames(progid, clsid)) return ERROR_INVALID_PARAMETER;
  internal::Batch batch;
  LONG rc = batch.Add(HKEY_CLASSES_ROOT);
  if (rc != ERROR_SUCCESS) return rc;
  for (const std::string& key : {std::string(progid), "CLSID\\" + std::string(clsid)}) {
    rc = RegDeleteTree(HKEY_CLASSES_ROOT, key);
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return rc;
  }
  return batch.Commit();
}

}  // namespace registry
