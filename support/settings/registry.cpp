#include "settings/registry.h"

#include "qv/dispatch.h"
#include "qv/error.h"
#include "qv/text.h"
#include "registry/registry.h"
#include "shell/environment.h"
#include "shell/folders.h"

namespace qvhelper {

namespace {

constexpr const char* kSource = "qvhelper.cRegistry";
// The access mask the key operations ask for (all rights on values and
// subkeys).
constexpr registry::REGSAM kAllAccess = 0x3F;

registry::HKEY Handle(int32_t class_key) { return static_cast<registry::HKEY>(class_key); }

// The description of a failure, with the registry file's name and reason
// when a registry file was the cause.
std::string WithDetail(std::string description) {
  const std::string detail = registry::LastErrorDetail();
  if (!detail.empty()) description += " (" + detail + ")";
  return description;
}

[[noreturn]] void Raise(int32_t number, std::string description) {
  throw qv::Error(number, kSource, WithDetail(std::move(description)));
}

// The text of a value for a message; never raises.
std::string TextOf(const qv::Variant& v) {
  try {
    return v.ToString();
  } catch (const qv::Error&) {
    return v.Display();
  }
}

// A "%" and a further "%" with at least one character between them.
bool HasEnvironmentReference(const std::string& text) {
  const size_t first = text.find('%');
  return first != std::string::npos && text.find('%', first + 2) != std::string::npos;
}

// Opens a root: the local one, or the one of Machine (which fails here).
registry::LONG ConnectRoot(const std::string& machine, int32_t class_key, registry::UniqueKey* remote,
                           registry::HKEY* root) {
  *root = Handle(class_key);
  if (machine.empty()) return registry::ERROR_SUCCESS;
  registry::LONG rc = registry::RegConnectRegistry(machine, *root, remote->put());
  if (rc == registry::ERROR_SUCCESS) *root = remote->get();
  return rc;
}

}  // namespace

const qv::InterfaceInfo& _Registry::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_Registry>("_Registry")
          .Method<&_Registry::GetLocalAppDataFolderPath>("GetLocalAppDataFolderPath")
          .Get<&_Registry::get_Machine>("Machine")
          .Put<&_Registry::put_Machine>("Machine", {"vstrMachine"})
          .Get<&_Registry::get_KeyExists>("KeyExists")
          .Method<&_Registry::CreateKey>("CreateKey")
          .Method<&_Registry::DeleteKey>("DeleteKey")
          .Method<&_Registry::DeleteValue>("DeleteValue")
          .Get<&_Registry::get_Value>("Value")
          .Put<&_Registry::put_Value>("Value", {"vValue"})
          .Method<&_Registry::EnumerateValues>("EnumerateValues", {"sKeyNames", "iKeyCount"})
          .Method<&_Registry::EnumerateSections>("EnumerateSections", {"sSect", "iSectCount"})
          .Method<&_Registry::CreateEXEAssociation>(
              "CreateEXEAssociation",
              {"sExePath", "sClassName", "sClassDescription", "sAssociation",
               qv::Optional("sOpenMenuText", "&Open"), qv::Optional("bSupportPrint", qv::False),
               qv::Optional("sPrintMenuText", "&Print"), qv::Optional("bSupportNew", qv::False),
               qv::Optional("sNewMenuText", "&New"), qv::Optional("bSupportInstall", qv::False),
               qv::Optional("sInstallMenuText", ""),
               qv::Optional("lDefaultIconIndex", int32_t{-1})})
          .Method<&_Registry::CreateAdditionalEXEAssociations>("CreateAdditionalEXEAssociations",
                                                               {"sClassName", "vItems"})
          .Get<&_Registry::get_ValueType>("ValueType")
          .Put<&_Registry::put_ValueType>("ValueType", {"vlngValueType"})
          .Get<&_Registry::get_ClassKey>("ClassKey")
          .Put<&_Registry::put_ClassKey>("ClassKey", {"vlngClassKey"})
          .Get<&_Registry::get_SectionKey>("SectionKey")
          .Put<&_Registry::put_SectionKey>("SectionKey", {"vstrSectionKey"})
          .Get<&_Registry::get_ValueKey>("ValueKey")
          .Get<&_Registry::get_ValueEx>("ValueEx",
                                        {"ClassKey", "SectionKey", "ValueKey", "ValueType", "Default"})
          .Put<&_Registry::put_ValueEx>(
              "ValueEx", {"ClassKey", "SectionKey", "ValueKey", "ValueType", "Default", "vNewValue"})
          .Put<&_Registry::put_ValueKey>("ValueKey", {"vstrValueKey"})
          .Get<&_Registry::get_Default>("Default")
          .Put<&_Registry::put_Default>("Default", {"vDefault"})
          .Build();
  return info;
}

std::string Registry::GetLocalAppDataFolderPath() {
  return shell::LocalAppDataFolder(true).value_or("");
}

void Registry::put_Machine(const std::string& vstrMachine) {
  if (qv::text::Length(vstrMachine) <= 2)
    machine_.clear();
  else
    machine_ = vstrMachine.rfind("\\\\", 0) == 0 ? vstrMachine : "\\\\" + vstrMachine;
}

qv::Bool Registry::get_KeyExists() {
  registry::UniqueKey key;
  return qv::ToBool(registry::RegOpenKeyEx(Handle(class_key_), section_key_, 0,
                                           registry::KEY_QUERY_VALUE,
                                           key.put()) == registry::ERROR_SUCCESS);
}

qv::Bool Registry::CreateKey() {
  registry::UniqueKey key;
  if (registry::RegCreateKeyEx(Handle(class_key_), section_key_, 0, kAllAccess, key.put()) !=
      registry::ERROR_SUCCESS)
    Raise(kRegistryError, "Failed to create registry Key: '" + section_key_);
  return qv::True;
}

qv::Bool Registry::DeleteKey() {
  if (registry::RegDeleteKey(Handle(class_key_), section_key_) != registry::ERROR_SUCCESS)
    Raise(kRegistryError, "Failed to delete registry Key: '" + std::to_string(class_key_) +
                              "',Section: '" + section_key_);
  return qv::True;
}

qv::Bool Registry::DeleteValue() {
  registry::UniqueKey key;
  if (registry::RegOpenKeyEx(Handle(class_key_), section_key_, 0, kAllAccess, key.put()) !=
      registry::ERROR_SUCCESS)
    Raise(kRegistryError, "Failed to open key '" + std::to_string(class_key_) + "',Section: '" +
                              section_key_ + "' for delete access");
  if (registry::RegDeleteValue(key.get(), value_key_) != registry::ERROR_SUCCESS)
    Raise(kRegistryError, "Failed to delete registry Key: '" + std::to_string(class_key_) +
                              "',Section: '" + section_key_ + "',Key: '" + value_key_);
  return qv::True;
}

qv::Variant Registry::get_Value() {
  registry::UniqueKey remote, key;
  registry::HKEY root;
  if (ConnectRoot(machine_, class_key_, &remote, &root) != registry::ERROR_SUCCESS) return default_;
  // The key and its value come from the same state of the hive.
  registry::ReadSeries series(root);
  // A key that does not open makes the read below fail.
  registry::RegOpenKeyEx(root, section_key_, 0, registry::KEY_QUERY_VALUE, key.put());
  std::string data;
  registry::DWORD type = 0;
  if (registry::ReadValue(key.get(), value_key_, &type, &data) != registry::ERROR_SUCCESS)
    return default_;
  value_type_ = static_cast<int32_t>(type);
  switch (type) {
    case REG_SZ:
    case REG_MULTI_SZ:
      if (!data.empty()) data.pop_back();  // the final terminator
      return qv::Variant(std::move(data));
    case REG_EXPAND_SZ:
      if (!data.empty()) data.pop_back();
      return qv::Variant(shell::ExpandEnvironmentStrings(data));
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
      return qv::Variant(static_cast<int32_t>(static_cast<uint32_t>(registry::NumberOf(type, data))));
    default: {
      qv::ByteArray bytes;
      bytes.bytes.assign(data.begin(), data.end());
      return qv::Variant(std::move(bytes));
    }
  }
}

std::string Registry::WriteFailure(const qv::Variant& value) const {
  return "Failed to set registry value Key: '" + std::to_string(class_key_) + "',Section: '" +
         section_key_ + "',Key: '" + value_key_ + "' to value: '" + TextOf(value) + "'";
}

void Registry::put_Value(const qv::Variant& vValue) {
  registry::UniqueKey remote, key;
  registry::HKEY root;
  if (ConnectRoot(machine_, class_key_, &remote, &root) != registry::ERROR_SUCCESS) return;
  if (registry::RegCreateKeyEx(root, section_key_, 0, kAllAccess, key.put()) !=
      registry::ERROR_SUCCESS)
    Raise(kRegistryError, WriteFailure(vValue));

  registry::DWORD type = 0;
  std::string data;
  switch (value_type_) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      data = vValue.ToString();
      type = HasEnvironmentReference(data) ? REG_EXPAND_SZ : REG_SZ;
      data += '\0';
      break;
    case REG_BINARY: {
      const qv::ByteArray* bytes = vValue.AsByteArray();
      if (!bytes) throw qv::Error(kRegistryError, "", "");
      type = REG_BINARY;
      data.assign(bytes->bytes.begin(), bytes->bytes.end());
      break;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
      if (vValue.type() != qv::VarType::kInteger && vValue.type() != qv::VarType::kLong) return;
      const uint32_t v = static_cast<uint32_t>(vValue.ToLong());
      type = REG_DWORD;
      for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xFF);
      break;
    }
    default:
      Raise(kRegistryWriteFailed, WriteFailure(vValue));
  }
  if (registry::RegSetValueEx(key.get(), value_key_, type,
                              reinterpret_cast<const uint8_t*>(data.data()),
                              static_cast<registry::DWORD>(data.size())) != registry::ERROR_SUCCESS)
    Raise(kRegistryWriteFailed, WriteFailure(vValue));
}

qv::Bool Registry::EnumerateValues(qv::Variant& sKeyNames, int32_t& iKeyCount) {
  iKeyCount = 0;
  sKeyNames = qv::Variant(qv::VariantArray{{}, 0, false});
  registry::UniqueKey key;
  if (registry::RegOpenKeyEx(Handle(class_key_), section_key_, 0, registry::KEY_QUERY_VALUE,
                             key.put()) != registry::ERROR_SUCCESS)
    return qv::True;
  registry::DWORD longest = 0;
  if (registry::RegQueryInfoKey(key.get(), nullptr, nullptr, nullptr, &longest, nullptr) !=
      registry::ERROR_SUCCESS)
    return qv::True;
  std::vector<std::string> names;
  for (registry::DWORD i = 0;; ++i) {
    std::string name;
    registry::DWORD room = longest + 1;
    if (registry::RegEnumValue(key.get(), i, &name, &room, nullptr, nullptr, nullptr) !=
        registry::ERROR_SUCCESS)
      break;
    names.push_back(std::move(name));
  }
  if (!names.empty()) sKeyNames = qv::MakeStringArray(names, 1);
  iKeyCount = static_cast<int32_t>(names.size());
  return qv::True;
}

qv::Bool Registry::EnumerateSections(qv::Variant& sSect, int32_t& iSectCount) {
  iSectCount = 0;
  sSect = qv::Variant(qv::VariantArray{{}, 0, false});
  try {
    registry::UniqueKey key;
    if (registry::RegOpenKeyEx(Handle(class_key_), section_key_, 0,
                               registry::KEY_ENUMERATE_SUB_KEYS, key.put()) != registry::ERROR_SUCCESS)
      return qv::True;
    std::vector<std::string> names;
    for (registry::DWORD i = 0;; ++i) {
      std::string name;
      registry::DWORD room = 255;  // a name of 255 characters or more ends the list
      if (registry::RegEnumKeyEx(key.get(), i, &name, &room) != registry::ERROR_SUCCESS) break;
      names.push_back(std::move(name));
    }
    if (!names.empty()) sSect = qv::MakeStringArray(names, 1);
    iSectCount = static_cast<int32_t>(names.size());
  } catch (const std::exception& e) {
    throw qv::Error(kRegistryEnumFailed, kSource, e.what());
  }
  return qv::True;
}

void Registry::WriteBothClassRoots(const std::string& section, const std::string& text) {
  const std::string saved = section_key_;
  const int32_t saved_class = class_key_;
  class_key_ = HKEY_CLASSES_ROOT;
  section_key_ = section;
  try {
    put_Value(qv::Variant(text));
    class_key_ = HKEY_LOCAL_MACHINE;
    section_key_ = "SOFTWARE\\Classes\\" + section;
    put_Value(qv::Variant(text));
  } catch (...) {
    section_key_ = saved;
    class_key_ = saved_class;
    throw;
  }
  section_key_ = saved;
}

void Registry::CreateEXEAssociation(const std::string& sExePath, const std::string& sClassName,
                                    const std::string& sClassDescription,
                                    const std::string& sAssociation,
                                    const std::string& sOpenMenuText, qv::Bool bSupportPrint,
                                    const std::string& sPrintMenuText, qv::Bool bSupportNew,
                                    const std::string& sNewMenuText, qv::Bool bSupportInstall,
                                    const std::string& sInstallMenuText,
                                    int32_t lDefaultIconIndex) {
  std::string path = sExePath;
  path.erase(0, path.find_first_not_of(' '));
  path.erase(path.find_last_not_of(' ') + 1);
  if (path.empty() || path.front() != '"') path.insert(0, "\"");
  if (path.size() < 2 || path.back() != '"') path += '"';
  const std::string arg = "\"%1\"";
  value_type_ = REG_SZ;
  value_key_.clear();
  auto or_default = [](const std::string& s, const std::string& d) { return s.empty() ? d : s; };
  const std::string shell = sClassName + "\\shell\\";

  WriteBothClassRoots("." + sAssociation, sClassName);
  WriteBothClassRoots(sClassName, sClassDescription);
  WriteBothClassRoots(shell + "open", or_default(sOpenMenuText, "&Open"));
  WriteBothClassRoots(shell + "open\\command", path + " " + arg);
  if (qv::IsTrue(bSupportPrint)) {
    WriteBothClassRoots(shell + "print", or_default(sPrintMenuText, "&Print"));
    WriteBothClassRoots(shell + "print\\command", path + " /p " + arg);
  }
  if (qv::IsTrue(bSupportInstall)) {
    WriteBothClassRoots(shell + "add", or_default(sInstallMenuText, "&Install " + sAssociation));
    WriteBothClassRoots(shell + "add\\command", path + " /a " + arg);
  }
  if (qv::IsTrue(bSupportNew)) {
    WriteBothClassRoots(shell + "new", or_default(sNewMenuText, "&New"));
    WriteBothClassRoots(shell + "new\\command", path + " /n " + arg);
  }
  if (lDefaultIconIndex >= 0)
    WriteBothClassRoots(sClassName + "\\DefaultIcon", path + "," + std::to_string(lDefaultIconIndex));
}

void Registry::CreateAdditionalEXEAssociations(const std::string& sClassName, qv::Variant& vItems) {
  const qv::VariantArray* items = vItems.AsVariantArray();
  // The count runs from index 0 to the upper bound.
  const int64_t count =
      items && items->dimensioned ? int64_t{items->lbound} + int64_t(items->items.size()) : -1;
  if (count < 0 || count % 3 != 0)
    throw qv::Error(kRegistryBadItems, kSource,
                    "Invalid parameter list passed to CreateAdditionalEXEAssociations - expected "
                    "Name/Text/Command");
  section_key_ = sClassName;
  if (!qv::IsTrue(get_KeyExists()))
    throw qv::Error(kRegistryNoClass, kSource,
                    "Error - attempt to create additional associations before class defined.");
  auto item = [items](int64_t i) -> const qv::Variant& {
    if (i < items->lbound) throw qv::Error::Runtime(qv::err::kSubscriptOutOfRange);
    return items->items[static_cast<size_t>(i - items->lbound)];
  };
  for (int64_t i = 0; i < count; i += 3) {
    // A failure in one entry is not reported; the others are still written.
    try {
      value_type_ = REG_SZ;
      value_key_.clear();
      const std::string verb = sClassName + "\\shell\\" + item(i).ToString();
      WriteBothClassRoots(verb, item(i + 1).ToString());
      value_key_.clear();
      WriteBothClassRoots(verb + "\\command", item(i + 2).ToString());
    } catch (const std::exception&) {
    }
  }
}

qv::Variant Registry::get_ValueEx(int32_t& ClassKey, std::string& SectionKey, std::string& ValueKey,
                                  int32_t& ValueType, qv::Variant& Default) {
  class_key_ = ClassKey;
  section_key_ = SectionKey;
  value_key_ = ValueKey;
  value_type_ = ValueType;
  default_ = Default;
  return get_Value();
}

void Registry::put_ValueEx(int32_t& ClassKey, std::string& SectionKey, std::string& ValueKey,
                           int32_t& ValueType, qv::Variant& Default, const qv::Variant& vNewValue) {
  class_key_ = ClassKey;
  section_key_ = SectionKey;
  value_key_ = ValueKey;
  value_type_ = ValueType;
  default_ = Default;
  bool empty = false;
  try {
    empty = value_type_ == REG_SZ && vNewValue.ToString().empty();
  } catch (const qv::Error&) {
  }
  put_Value(empty ? default_ : vNewValue);
}

}  // namespace qvhelper
