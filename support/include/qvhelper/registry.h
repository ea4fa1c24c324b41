// qvhelper.Registry: a stateful accessor over the registry.
//
// The caller sets where to work (ClassKey, SectionKey, ValueKey, ValueType,
// Default, optionally Machine) and then reads or writes Value or calls a key
// operation on that location. Reads never raise: a value that cannot be read
// gives Default. Failures of writes and key operations raise errors with the
// source "qvhelper.cRegistry" (numbers below). When a registry file is the
// cause (damaged, unreadable, not writable), the description ends with the
// file's name and the reason in brackets.
#pragma once

#include <cstdint>
#include <string>

#include "qv/bool.h"
#include "qv/object.h"
#include "qv/variant.h"

namespace qvhelper {

// The root keys.
enum ERegistryClassConstants : int32_t {
  HKEY_CLASSES_ROOT = INT32_MIN,
  HKEY_CURRENT_USER = INT32_MIN + 1,
  HKEY_LOCAL_MACHINE = INT32_MIN + 2,
  HKEY_USERS = INT32_MIN + 3,
};

// Value types.
enum ERegistryValueTypes : int32_t {
  REG_NONE = 0,
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_BINARY = 3,
  REG_DWORD = 4,
  REG_DWORD_LITTLE_ENDIAN = 4,
  REG_DWORD_BIG_ENDIAN = 5,
  REG_LINK = 6,
  REG_MULTI_SZ = 7,
  REG_RESOURCE_LIST = 8,
  REG_FULL_RESOURCE_DESCRIPTOR = 9,
  REG_RESOURCE_REQUIREMENTS_LIST = 10,
};

// Shell folder identifiers, published with the class for callers; no
// member takes one.
enum mceIDLPaths : int32_t {
  CSIDL_PROGRAMS = 2,
  CSIDL_PERSONAL = 5,
  CSIDL_FAVORITES = 6,
  CSIDL_STARTUP = 7,
  CSIDL_RECENT = 8,
  CSIDL_SENDTO = 9,
  CSIDL_BITBUCKET = 10,
  CSIDL_STARTMENU = 11,
  CSIDL_DESKTOPDIRECTORY = 16,
  CSIDL_FONTS = 20,
  CSIDL_TEMPLATES = 21,
  CSIDL_COMMON_STARTMENU = 22,
  CSIDL_COMMON_PROGRAMS = 23,
  CSIDL_COMMON_STARTUP = 24,
  CSIDL_COMMON_DESKTOPDIRECTORY = 25,
  CSIDL_APPDATA = 26,
  CSIDL_LOCAL_APPDATA = 28,
  CSIDL_ALTSTARTUP = 29,
  CSIDL_COMMON_ALTSTARTUP = 30,
  CSIDL_COMMON_FAVORITES = 31,
  CSIDL_INTERNET_CACHE = 32,
  CSIDL_COOKIES = 33,
  CSIDL_HISTORY = 34,
  CSIDL_COMMON_APPDATA = 35,
  CSIDL_WINDOWS = 36,
  CSIDL_SYSTEM = 37,
  CSIDL_PROGRAM_FILES = 38,
  CSIDL_PROGRAM_FILES_COMMON = 43,
  CSIDL_COMMON_TEMPLATES = 45,
  CSIDL_COMMON_DOCUMENTS = 46,
  CSIDL_FLAG_CREATE = 32768,
};

// Error numbers (source "qvhelper.cRegistry").
inline constexpr int32_t kRegistryError = 26001;           // a key operation failed
inline constexpr int32_t kRegistryWriteFailed = -2147194455;  // 0x800469A9
inline constexpr int32_t kRegistryEnumFailed = -2147194454;   // 0x800469AA
inline constexpr int32_t kRegistryBadItems = -2147194452;     // 0x800469AC
inline constexpr int32_t kRegistryNoClass = -2147194451;      // 0x800469AD

class _Registry : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{5B0F3C21-7A11-4C62-8E90-2D4C0A5E0105}");
  static const qv::InterfaceInfo& Describe();

  // The per-user local application data folder ($XDG_DATA_HOME, else
  // ~/.local/share), created when missing; "" when it cannot be had.
  virtual std::string GetLocalAppDataFolderPath() = 0;
  // A remote machine, stored as "\\name"; setting two characters or fewer
  // clears it. Only Value uses it, and a remote registry cannot be reached
  // here: reads give Default, writes do nothing.
  virtual std::string get_Machine() = 0;
  virtual void put_Machine(const std::string& vstrMachine) = 0;
  // True when SectionKey opens for reading under ClassKey. Never raises.
  virtual qv::Bool get_KeyExists() = 0;
  // Creates (or opens) SectionKey; True, or raises 26001.
  virtual qv::Bool CreateKey() = 0;
  // Deletes SectionKey (not one that has subkeys); True, or raises 26001.
  virtual qv::Bool DeleteKey() = 0;
  // Deletes value ValueKey of SectionKey; True, or raises 26001.
  virtual qv::Bool DeleteValue() = 0;
  // Reads by the stored type: REG_SZ and REG_MULTI_SZ as text without the
  // final terminator, REG_EXPAND_SZ expanded (%NAME% from the environment),
  // REG_DWORD and REG_DWORD_BIG_ENDIAN as a Long, anything else as a byte
  // array (lower bound 0); ValueType becomes the stored type. Writing by
  // ValueType: REG_SZ/REG_EXPAND_SZ store text (REG_EXPAND_SZ exactly when it
  // holds two "%" with something between them), REG_BINARY a byte array,
  // REG_DWORD/REG_DWORD_BIG_ENDIAN an Integer or Long as a little-endian
  // REG_DWORD (other kinds are not written and raise nothing).
  virtual qv::Variant get_Value() = 0;
  virtual void put_Value(const qv::Variant& vValue) = 0;
  // The names of the values (or subkeys) of SectionKey into an array with
  // lower bound 1 and their count; an empty, undimensioned array and 0 when
  // there are none or the key is missing. True.
  virtual qv::Bool EnumerateValues(qv::Variant& sKeyNames, int32_t& iKeyCount) = 0;
  virtual qv::Bool EnumerateSections(qv::Variant& sSect, int32_t& iSectCount) = 0;
  // Writes a document class, its extension and its shell verbs under both
  // HKEY_CLASSES_ROOT and HKEY_LOCAL_MACHINE\SOFTWARE\Classes; leaves
  // ClassKey at HKEY_LOCAL_MACHINE.
  virtual void CreateEXEAssociation(const std::string& sExePath, const std::string& sClassName,
                                    const std::string& sClassDescription,
                                    const std::string& sAssociation,
                                    const std::string& sOpenMenuText, qv::Bool bSupportPrint,
                                    const std::string& sPrintMenuText, qv::Bool bSupportNew,
                                    const std::string& sNewMenuText, qv::Bool bSupportInstall,
                                    const std::string& sInstallMenuText,
                                    int32_t lDefaultIconIndex) = 0;
  // Adds shell verbs from vItems, a list indexed from 0 of triples (verb,
  // menu text, command), to a class that exists under ClassKey.
  virtual void CreateAdditionalEXEAssociations(const std::string& sClassName,
                                               qv::Variant& vItems) = 0;
  virtual int32_t get_ValueType() = 0;
  virtual void put_ValueType(int32_t vlngValueType) = 0;
  virtual int32_t get_ClassKey() = 0;
  virtual void put_ClassKey(int32_t vlngClassKey) = 0;
  virtual std::string get_SectionKey() = 0;
  virtual void put_SectionKey(const std::string& vstrSectionKey) = 0;
  virtual std::string get_ValueKey() = 0;
  // Sets the five fields, then reads Value.
  virtual qv::Variant get_ValueEx(int32_t& ClassKey, std::string& SectionKey,
                                  std::string& ValueKey, int32_t& ValueType,
                                  qv::Variant& Default) = 0;
  // Sets the five fields, then writes Value; for REG_SZ an empty new value
  // is replaced by Default.
  virtual void put_ValueEx(int32_t& ClassKey, std::string& SectionKey, std::string& ValueKey,
                           int32_t& ValueType, qv::Variant& Default,
                           const qv::Variant& vNewValue) = 0;
  virtual void put_ValueKey(const std::string& vstrValueKey) = 0;
  virtual qv::Variant get_Default() = 0;
  virtual void put_Default(const qv::Variant& vDefault) = 0;
};

}  // namespace qvhelper
