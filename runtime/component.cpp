#include "qv/component.h"

#include "qv/text.h"

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

namespace qv {

namespace {

using InfoFn = const LibraryInfo* (*)(uint32_t);

using text::AsciiLower;
using text::AsciiEqualsIgnoreCase;

std::string DirectoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The folder of this runtime library, wherever the tree was installed or
// moved to.
std::string RuntimeDirectory() {
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&RuntimeDirectory), &self) && self.dli_fname)
    return DirectoryOf(self.dli_fname);
  return ".";
}

// The component registrations of the registry store. The runtime does not
// link the store (the store is built on the runtime); it loads it from
// beside itself on first use and asks it through its one C entry, so every
// host finds registered classes, whatever it links. nullptr without a store.
using FindRegistrationFn = bool (*)(std::string_view progid, std::string* clsid, std::string* path);
FindRegistrationFn StoreRegistrations() {
  static const FindRegistrationFn fn = []() -> FindRegistrationFn {
    void* store = dlopen((RuntimeDirectory() + "/" QV_REGISTRY_LIBRARY_FILE).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!store) return nullptr;
    return reinterpret_cast<FindRegistrationFn>(dlsym(store, "qv_find_class_registration"));
  }();
  return fn;
}

// Everything the process has loaded or registered, by lower-cased library
// name. Libraries are never unloaded.
struct Registry {
  std::mutex mu;
  std::map<std::string, LoadedLibrary> by_name;
  std::map<std::string, LoadedLibrary> by_path;
  RegisteredLibraryLookup lookup;
};

Registry& Libraries() {
  static Registry r;
  return r;
}

[[noreturn]] void CannotCreate(std::string_view what, const std::string& why) {
  std::string description = StandardDescription(err::kCannotCreateObject);
  description += ": ";
  description += what;
  if (!why.empty()) description += " (" + why + ")";
  throw Error(err::kCannotCreateObject, "qvrt", description);
}

// Opens `path` and reads its description; nullopt with `why` set on failure.
std::optional<LoadedLibrary> Open(const std::string& path, std::string* why) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* e = dlerror();
    *why = e ? e : "cannot load " + path;
    return std::nullopt;
  }
  auto fn = reinterpret_cast<InfoFn>(dlsym(handle, "qv_library_info"));
  if (!fn) {
    *why = path + " is not a component library";
    return std::nullopt;  // left loaded: unloading foreign code is not worth the risk
  }
  const LibraryInfo* info = fn(kAbiVersion);
  if (!info || info->abi_version != kAbiVersion) {
    *why = path + " was built for another runtime version";
    return std::nullopt;
  }
  return LoadedLibrary{info, path};
}

// Loads (once) the library file at `path`.
std::optional<LoadedLibrary> LoadPath(const std::string& path, std::string* why) {
  Registry& r = Libraries();
  {
    std::lock_guard lock(r.mu);
    if (auto it = r.by_path.find(path); it != r.by_path.end()) return it->second;
  }
  auto lib = Open(path, why);
  if (!lib) return std::nullopt;
  std::lock_guard lock(r.mu);
  r.by_path.emplace(path, *lib);
  r.by_name.emplace(AsciiLower(lib->info->name), *lib);
  return lib;
}

std::optional<LoadedLibrary> LoadByName(std::string_view name, std::string* why) {
  Registry& r = Libraries();
  const std::string key = AsciiLower(name);
  {
    std::lock_guard lock(r.mu);
    if (auto it = r.by_name.find(key); it != r.by_name.end()) return it->second;
  }
  const std::string file = "lib" + key + ".so";
  for (const std::string& dir : ComponentSearchPath()) {
    std::string path = dir + "/" + file;
    if (access(path.c_str(), F_OK) != 0) continue;
    auto lib = LoadPath(path, why);
    if (lib && AsciiEqualsIgnoreCase(lib->info->name, name)) return lib;
    if (lib) *why = path + " holds the library " + lib->info->name;
  }
  if (why->empty()) *why = file + " not found on the component search path";
  return std::nullopt;
}

const ClassInfo* FindClass(const LibraryInfo& info, std::string_view class_name) {
  for (size_t i = 0; i < info.class_count; ++i)
    if (AsciiEqualsIgnoreCase(info.classes[i].name, class_name)) return &info.classes[i];
  return nullptr;
}

}  // namespace

std::vector<std::string> ComponentSearchPath() {
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("QV_COMPONENT_PATH")) {
    std::string_view s(env);
    while (!s.empty()) {
      auto colon = s.find(':');
      std::string_view dir = s.substr(0, colon);
      if (!dir.empty()) dirs.emplace_back(dir);
      if (colon == std::string_view::npos) break;
      s.remove_prefix(colon + 1);
    }
  }
  // The install directory: the one configured at build time, and the same
  // place relative to this runtime library, for a tree that was moved.
  dirs.emplace_back(QV_COMPONENT_INSTALL_DIR);
  dirs.push_back(RuntimeDirectory() + "/quorvel");
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) dirs.push_back(DirectoryOf(std::string(exe, static_cast<size_t>(n))));
  // Keep the first occurrence of each directory.
  std::vector<std::string> unique;
  for (auto& d : dirs)
    if (std::find(unique.begin(), unique.end(), d) == unique.end()) unique.push_back(d);
  return unique;
}

void RegisterLibrary(const LibraryInfo* info) {
  Registry& r = Libraries();
  std::lock_guard lock(r.mu);
  r.by_name[AsciiLower(info->name)] = LoadedLibrary{info, ""};
}

void SetRegisteredLibraryLookup(RegisteredLibraryLookup lookup) {
  Registry& r = Libraries();
  std::lock_guard lock(r.mu);
  r.lookup = std::move(lookup);
}

LoadedLibrary LoadLibrary(std::string_view name_or_path) {
  std::string why;
  std::optional<LoadedLibrary> lib;
  if (name_or_path.find('/') != std::string_view::npos)
    lib = LoadPath(std::string(name_or_path), &why);
  else
    lib = LoadByName(name_or_path, &why);
  if (!lib) CannotCreate(name_or_path, why);
  return *lib;
}

std::vector<LoadedLibrary> FindLibraries() {
  std::set<std::string> seen;
  std::vector<LoadedLibrary> out;
  {
    Registry& r = Libraries();
    std::lock_guard lock(r.mu);
    for (auto& [name, lib] : r.by_name)
      if (lib.path.empty() && seen.insert(name).second) out.push_back(lib);
  }
  for (const std::string& dir : ComponentSearchPath()) {
    DIR* d = opendir(dir.c_str());
    if (!d) continue;
    std::vector<std::string> files;
    while (dirent* e = readdir(d)) {
      std::string f = e->d_name;
      if (f.size() > 6 && f.compare(0, 3, "lib") == 0 && f.compare(f.size() - 3, 3, ".so") == 0 &&
          f != "libqvrt.so")
        files.push_back(f);
    }
    closedir(d);
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
      std::string name = f.substr(3, f.size() - 6);
      if (seen.count(name)) continue;
      std::string why;
      if (auto lib = LoadPath(dir + "/" + f, &why)) {
        seen.insert(AsciiLower(lib->info->name));
        out.push_back(*lib);
      }
    }
  }
  std::sort(out.begin(), out.end(), [](const LoadedLibrary& a, const LoadedLibrary& b) {
    return AsciiLower(a.info->name) < AsciiLower(b.info->name);
  });
  return out;
}

ObjectPtr CreateObject(std::string_view progid) {
  const auto dot = progid.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == progid.size())
    CannotCreate(progid, "a programmatic name has the form library.Class");
  const std::string_view library = progid.substr(0, dot);
  const std::string_view class_name = progid.substr(dot + 1);

  std::string why;
  std::optional<LoadedLibrary> lib;
  std::optional<Guid> clsid;  // the registered class, when there is one
  RegisteredLibraryLookup lookup;
  {
    Registry& r = Libraries();
    std::lock_guard lock(r.mu);
    lookup = r.lookup;
  }
  if (lookup) {
    if (auto path = lookup(progid)) lib = LoadPath(*path, &why);
  } else if (std::string reg_clsid, reg_path;
             StoreRegistrations() && StoreRegistrations()(progid, &reg_clsid, &reg_path)) {
    lib = LoadPath(reg_path, &why);
    if (lib) clsid = Guid::Parse(reg_clsid);
    if (!lib) why = "registered " + reg_path + ": " + why;
  }
  // A registration whose library cannot be loaded falls back to the search.
  if (!lib) lib = LoadByName(library, &why);
  if (!lib) CannotCreate(progid, why);

  const ClassInfo* cls = nullptr;
  if (clsid)
    for (size_t i = 0; i < lib->info->class_count && !cls; ++i)
      if (lib->info->classes[i].clsid == *clsid) cls = &lib->info->classes[i];
  if (!cls) cls = FindClass(*lib->info, class_name);
  if (!cls) CannotCreate(progid, std::string(lib->info->name) + " has no class " + std::string(class_name));
  try {
    ObjectPtr obj = cls->create();
    if (!obj) CannotCreate(progid, "the class returned no object");
    return obj;
  } catch (const Error&) {
    throw;
  } catch (const std::exception& e) {
    CannotCreate(progid, e.what());
  }
}

}  // namespace qv
