// Component registrations: which library file serves a class, kept where a
// component registry keeps them:
//   HKCR\<progid>                        (default) the class's description
//   HKCR\<progid>\CLSID                  (default) {class identifier}
//   HKCR\CLSID\{clsid}                   (default) the description
//   HKCR\CLSID\{clsid}\ProgID            (default) <progid>
//   HKCR\CLSID\{clsid}\InprocServer32    (default) the library's absolute path,
//                                        ThreadingModel "Apartment"
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "registry/registry.h"

namespace registry {

struct ClassRegistration {
  std::string clsid;  // "{...}" as registered
  std::string path;   // the library file
};

// The registration of `progid`, when there is one with a library path.
REGISTRY_EXPORT std::optional<ClassRegistration> FindClassRegistration(std::string_view progid);

// The same, as the C entry through which the component runtime asks the
// store (which it loads by name rather than links): true with the class
// identifier and library path when `progid` is registered.
extern "C" REGISTRY_EXPORT bool qv_find_class_registration(std::string_view progid, std::string* clsid,
                                                           std::string* path);

// Writes the entries above for one class, as one transaction.
REGISTRY_EXPORT LONG RegisterClassServer(std::string_view progid, std::string_view clsid,
                                         std::string_view description, std::string_view path);

// Removes the entries of one class (those that exist).
REGISTRY_EXPORT LONG UnregisterClassServer(std::string_view progid, std::string_view clsid);

}  // namespace registry
