// Key names as people write them, and .reg files: the text files in which
// registry keys travel between machines.
//
// Two formats, both written and read:
//   "Windows Registry Editor Version 5.00": UTF-16LE with a byte-order mark,
//     the format of today's Windows registry editor; text inside hex(2) and
//     hex(7) data is UTF-16LE.
//   "REGEDIT4": 8-bit text. Files this store writes are UTF-8; a file that is
//     not valid UTF-8 is read as Windows-1252, as the Windows editor wrote it.
// Lines end in CR LF; long hex data is continued with a backslash.
//
//   [HKEY_CURRENT_USER\Software\Quorvel\Default]   a key (created on import)
//   [-HKEY_CURRENT_USER\Software\Old]              a key tree to delete
//   "Name"="text"                                  REG_SZ (\\ and \" escaped)
//   @="text"                                       the key's default value
//   "Count"=dword:0000002a                         REG_DWORD
//   "Data"=hex:01,02,ff                            REG_BINARY
//   "Path"=hex(2):25,00,...                        REG_EXPAND_SZ; hex(7)
//                                                  REG_MULTI_SZ, hex(b)
//                                                  REG_QWORD, hex(N) any type
//   "Name"=-                                       a value to delete
//   ; comment
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "registry/registry.h"

namespace registry {

// "HKEY_LOCAL_MACHINE", ... for a predefined root; nullptr otherwise.
REGISTRY_EXPORT const char* RootName(HKEY root);

// Splits "HKCU\Software\x" or "HKEY_CURRENT_USER\Software\x" (root names in
// any case: HKCR, HKCU, HKLM, HKU and the long forms) into the root and the
// path below it. False when the text does not start with a root.
REGISTRY_EXPORT bool ParseKeyName(std::string_view text, HKEY* root, std::string* sub_key);

enum class RegFormat { kVersion5, kRegedit4 };

// Writes key `sub_key` of `root` ("" for the root itself), its values and all
// its subkeys to `file`, replacing the file only once it is complete.
// ERROR_FILE_NOT_FOUND when the key does not exist; *error says what failed.
REGISTRY_EXPORT LONG ExportRegFile(HKEY root, std::string_view sub_key, const std::string& file,
                                   RegFormat format, std::string* error);

// The largest .reg file imported: a larger one is refused (ERROR_INVALID_DATA)
// before it is read further, rather than held in memory.
inline constexpr size_t kMaxRegFileBytes = size_t{64} << 20;

// Carries out the .reg file `file`, or its contents `bytes`. All or nothing:
// the file is read whole first, and a malformed line aborts the import with
// *error naming its line, before anything is written; the writes then go in
// one transaction per hive. ERROR_INVALID_DATA for a malformed file or one
// larger than kMaxRegFileBytes. `file` may be a pipe.
REGISTRY_EXPORT LONG ImportRegFile(const std::string& file, std::string* error);
REGISTRY_EXPORT LONG ImportRegText(std::string_view bytes, std::string* error);

}  // namespace registry
