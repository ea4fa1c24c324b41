// Component libraries, classes and creation by programmatic name.
//
// A component library exports exactly one symbol, the C function
// `qv_library_info`, which returns a versioned description of its classes:
//
//   QV_LIBRARY("qvhelper", "Quorvel helper library", "{...libid...}",
//              QV_CLASS(GuidGenerator, "GUID", "{...clsid...}"),
//              QV_CLASS(Crypt, "Crypt", "{...clsid...}"))
//
// qv::CreateObject("qvhelper.GUID") finds the library by the part of the
// programmatic name before the point: first through the component
// registrations (see SetRegisteredLibraryLookup), then as lib<prefix>.so
// (prefix in lower case) on the component search path: the directories of
// $QV_COMPONENT_PATH (colon-separated), the install directory (lib/quorvel
// beside the runtime library), and the directory of the running executable. Libraries
// are loaded with RTLD_NOW | RTLD_LOCAL and stay loaded for the life of the
// process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv/dispatch.h"
#include "qv/error.h"
#include "qv/export.h"
#include "qv/guid.h"
#include "qv/object.h"

namespace qv {

// Raised when a library's description has another layout than this runtime's.
inline constexpr uint32_t kAbiVersion = 1;

struct ClassInfo {
  const char* name;  // class name, the part after the point: "qvHTTP"
  Guid clsid;
  const InterfaceInfo& (*describe)();  // the class's interface
  ObjectPtr (*create)();               // may raise qv::Error
};

struct LibraryInfo {
  uint32_t abi_version;  // kAbiVersion
  const char* name;      // "qvsocket"
  const char* description;
  Guid libid;
  const ClassInfo* classes;
  size_t class_count;
};

// A loaded library with the path it came from ("" for one registered in
// process with RegisterLibrary).
struct LoadedLibrary {
  const LibraryInfo* info;
  std::string path;
};

// Creates the class named by `progid` ("library.Class", ASCII case ignored).
// Raises 429 "ActiveX component can't create object" naming the progid when
// the library or the class cannot be found, or the creation itself fails
// with a description of why.
QV_EXPORT ObjectPtr CreateObject(std::string_view progid);

// Creates the class and views it as interface I; raises 430 when the class
// does not implement I.
template <class I>
std::shared_ptr<I> CreateObject(std::string_view progid) {
  ObjectPtr obj = CreateObject(progid);
  auto p = QueryInterface<I>(obj);
  if (!p)
    throw Error(430, "qvrt",
                "Class does not support Automation or does not support expected interface");
  return p;
}

// Loads the component library for `name` ("qvhelper"), or the library file
// at `path` when `name` holds a "/". Raises 429 when it cannot be loaded or
// exports no compatible description.
QV_EXPORT LoadedLibrary LoadLibrary(std::string_view name_or_path);

// Every component library found on the search path, each once, by name.
QV_EXPORT std::vector<LoadedLibrary> FindLibraries();

// The directories searched for lib<prefix>.so, in order.
QV_EXPORT std::vector<std::string> ComponentSearchPath();

// Makes a library's classes creatable without loading a file (for a library
// linked into the executable, and for tests).
QV_EXPORT void RegisterLibrary(const LibraryInfo* info);

// The seam for component registrations: given a programmatic name, return
// the path of the library registered for it, or nullopt to fall back to the
// search path. By default the component registrations of the registry store
// are consulted (HKCR\<progid>\CLSID, then HKCR\CLSID\{...}\InprocServer32,
// as `qv register` writes them); a lookup set here replaces them, and
// nullptr restores the default.
using RegisteredLibraryLookup = std::function<std::optional<std::string>(std::string_view progid)>;
QV_EXPORT void SetRegisteredLibraryLookup(RegisteredLibraryLookup lookup);

namespace detail {
template <class T>
ObjectPtr Make() {
  return std::make_shared<T>();
}
}  // namespace detail

}  // namespace qv

// Declares one class inside QV_LIBRARY: the implementation type (default
// constructible), its class name and its class identifier.
#define QV_CLASS(Impl, name, clsid)                                             \
  qv::ClassInfo {                                                               \
    name, qv::MakeGuid(clsid), &Impl::Describe, &qv::detail::Make<Impl>         \
  }

// Defines the library's one exported entry.
#define QV_LIBRARY(name, description, libid, ...)                                \
  extern "C" QV_EXPORT const qv::LibraryInfo* qv_library_info(uint32_t abi) {   \
    static const qv::ClassInfo classes[] = {__VA_ARGS__};                        \
    static const qv::LibraryInfo info{qv::kAbiVersion,                           \
                                      name,                                      \
                                      description,                               \
                                      qv::MakeGuid(libid),                       \
                                      classes,                                   \
                                      sizeof(classes) / sizeof(classes[0])};     \
    return abi == qv::kAbiVersion ? &info : nullptr;                             \
  }
