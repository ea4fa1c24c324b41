// Late-bound calls on every class of every component library on the search
// path, as a script host makes them: objects created by programmatic name,
// members called by name (real names in any case, and made-up ones) with
// any number of arguments of any variant type, objects that members return
// called in turn (a whole Word.Application object tree), and objects passed
// as arguments.
//
// The process runs in a scratch world: its own working folder (where every
// relative file name lands), registry, data and configuration folders, the
// in-memory desktop (QV_DESKTOP=memory), no display. Text arguments lose
// "/", "\" and "%", so that a file name cannot leave the working folder, a
// registry path cannot reach the settings that name files, and no
// environment reference expands; only parameters that take XML text or an
// XPath expression keep them. Members that reach the network or start
// programs are not called.
//
// Checks besides the sanitizers: a call raises a qv::Error, never anything
// else, and never the E_FAIL the dispatcher makes of a C++ exception an
// implementation let escape (a failure the class does not describe).
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "qv/component.h"
#include "qv/dispatch.h"
#include "qv/error.h"
#include "qv/error_object.h"
#include "qv/text.h"
#include "scratch_dir.h"
#include "scratch_registry.h"
#include "variant_maker.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "invoke: %s\n", what.c_str());
  std::abort();
}

// Interface and member names not called: they open network connections
// to the host named, or start a program.
constexpr std::pair<std::string_view, std::string_view> kNotCalled[] = {
    {"_Web", "OpenBrowser"},
    {"_qvHTTP", "SetConnection"},
    {"_qvFTP", "Connect"},
    {"_VornClient", "SetConnection"},
};

// Parameters whose text is markup or a query, not a name of anything.
bool KeepsSlashes(std::string_view param) {
  return param == "vstrXML" || param == "vstrSearch" || param == "vstrValue";
}

std::string Harmless(std::string text) {
  std::erase_if(text, [](char c) { return c == '/' || c == '\\' || c == '%'; });
  if (text == "." || text == "..") text = "x";
  return text;
}

bool Called(const qv::InterfaceInfo& iface, const qv::MemberInfo& m) {
  for (const auto& [i, name] : kNotCalled)
    if (iface.name() == i && qv::text::AsciiEqualsIgnoreCase(m.name, name)) return false;
  return true;
}

std::vector<std::string> g_progids;
std::string g_work;

// A name as a script may write it: any mix of case.
std::string Recase(FuzzedDataProvider& in, std::string name) {
  for (char& c : name)
    if (std::isalpha(static_cast<unsigned char>(c)) && in.ConsumeBool()) c = static_cast<char>(c ^ 0x20);
  return name;
}

class Session {
 public:
  explicit Session(FuzzedDataProvider& in) : in_(in) {}

  void Run() {
    while (in_.remaining_bytes() > 0 && calls_ < 400) {
      if (pool_.empty() || in_.ConsumeIntegralInRange<int>(0, 9) == 0)
        Create();
      else
        Call();
    }
  }

 private:
  void Create() {
    const std::string& progid =
        g_progids[in_.ConsumeIntegralInRange<size_t>(0, g_progids.size() - 1)];
    try {
      Keep(qv::CreateObject(progid));
    } catch (const qv::Error& e) {
      // The keyboard hook and the kiosk refuse to start on a keyboard that
      // another client holds, with errors of their own.
      if (e.description().empty()) Fail("CreateObject raised without a description");
    }
  }

  void Keep(qv::ObjectPtr obj) {
    if (!obj) return;
    if (pool_.size() < 48)
      pool_.push_back(std::move(obj));
    else
      pool_[in_.ConsumeIntegralInRange<size_t>(0, pool_.size() - 1)] = std::move(obj);
  }

  // An object for a parameter declared as one: Nothing, a fresh error
  // object or any object made so far.
  qv::ObjectPtr PickObject() {
    switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: return nullptr;
      case 1: return ErrorObject();
      default:
        return pool_.empty() ? nullptr
                             : pool_[in_.ConsumeIntegralInRange<size_t>(0, pool_.size() - 1)];
    }
  }

  // An object inside a Variant: never one of the pool. A Variant property
  // keeps what it is given (Registry.Default), so an object given itself
  // would hold itself for ever, as it would in any host that counts
  // references.
  qv::ObjectPtr ErrorObject() {
    return qv::MakeErrorObject(qv::Error(in_.ConsumeIntegral<int32_t>(),
                                         Harmless(in_.ConsumeRandomLengthString(32)),
                                         Harmless(in_.ConsumeRandomLengthString(64))));
  }

  // A value of the declared type most of the time, else any value.
  qv::Variant Argument(const qv::ParamInfo* p) {
    const bool keep = p && KeepsSlashes(p->name);
    fuzzing::VariantMaker make(
        in_, [this](FuzzedDataProvider&) { return in_.ConsumeBool() ? ErrorObject() : nullptr; },
        [keep](std::string s) { return keep ? s : Harmless(std::move(s)); });
    if (!p || in_.ConsumeIntegralInRange<int>(0, 3) == 0) return make.Make();
    switch (p->type) {
      case qv::VarType::kInteger: return qv::Variant(make.Int16());
      case qv::VarType::kLong: return qv::Variant(make.Int32());
      case qv::VarType::kDouble: return qv::Variant(make.Double());
      case qv::VarType::kBoolean: return qv::Variant(qv::ToBool(in_.ConsumeBool()));
      case qv::VarType::kString: return qv::Variant(in_.ConsumeBool() ? make.Text() : make.NumberText());
      case qv::VarType::kObject: return qv::Variant(PickObject());
      default: return make.Make();
    }
  }

  void Call() {
    qv::ObjectPtr obj = pool_[in_.ConsumeIntegralInRange<size_t>(0, pool_.size() - 1)];
    const qv::InterfaceInfo& iface = obj->Interface();
    const auto& members = iface.members();
    const qv::MemberInfo* m = nullptr;
    std::string name;
    if (!members.empty() && in_.ConsumeIntegralInRange<int>(0, 7) != 0) {
      m = &members[in_.ConsumeIntegralInRange<size_t>(0, members.size() - 1)];
      name = Recase(in_, m->name);
    } else {
      name = in_.ConsumeRandomLengthString(40);
      m = iface.Find(name, qv::kMethod | qv::kPropertyGet | qv::kPropertyPut);
    }
    if (m && !Called(iface, *m)) return;
    // Made-up names and kinds may still land on a member not to be called.
    for (const qv::MemberInfo& other : members)
      if (qv::text::AsciiEqualsIgnoreCase(other.name, name) && !Called(iface, other)) return;

    uint16_t kinds = m ? m->kind : qv::kMethod;
    if (in_.ConsumeIntegralInRange<int>(0, 5) == 0) kinds = in_.ConsumeIntegralInRange<uint16_t>(0, 15);
    size_t count = m ? m->params.size() : 0;
    if (in_.ConsumeIntegralInRange<int>(0, 4) == 0) count = in_.ConsumeIntegralInRange<size_t>(0, count + 2);
    std::vector<qv::Variant> args;
    for (size_t i = 0; i < count; ++i)
      args.push_back(Argument(m && i < m->params.size() ? &m->params[i] : nullptr));

    ++calls_;
    try {
      qv::Variant result = qv::Invoke(*obj, name, kinds, args);
      if (result.is_object()) Keep(result.ToObject());
      (void)result.Display();
    } catch (const qv::Error& e) {
      if (e.number() == static_cast<int32_t>(0x80004005) && e.source() == iface.name())
        Fail(iface.name() + "." + name + " let a C++ exception escape: " + e.description());
      if (e.description().empty()) Fail(iface.name() + "." + name + " raised without a description");
    }
  }

  FuzzedDataProvider& in_;
  std::vector<qv::ObjectPtr> pool_;
  int calls_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string scratch = fuzzing::ScratchDir();
  g_work = scratch + "/work";
  for (const char* dir : {"/work", "/data", "/config", "/home"})
    std::filesystem::create_directories(scratch + dir);
  fuzzing::UseScratchRegistry();
  setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
  setenv("HOME", (scratch + "/home").c_str(), 1);
  setenv("QV_DESKTOP", "memory", 1);
  setenv("QV_OPEN_COMMAND", "/bin/false", 1);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "http_proxy", "https_proxy", "all_proxy",
                           "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
    unsetenv(name);
  // The libraries beside the fuzzer, unless the caller points elsewhere.
  if (!std::getenv("QV_COMPONENT_PATH") && *argc > 0) {
    const std::string self = std::filesystem::canonical("/proc/self/exe").parent_path();
    setenv("QV_COMPONENT_PATH", self.c_str(), 1);
  }
  (void)argv;
  if (chdir(g_work.c_str()) != 0) Fail("cannot enter the working folder");

  // Every class, each created once now, so that every library is loaded
  // (and its coverage counted) before the first input.
  for (const qv::LoadedLibrary& lib : qv::FindLibraries()) {
    for (size_t i = 0; i < lib.info->class_count; ++i) {
      const std::string progid = std::string(lib.info->name) + "." + lib.info->classes[i].name;
      try {
        qv::CreateObject(progid);
        g_progids.push_back(progid);
      } catch (const qv::Error& e) {
        std::fprintf(stderr, "invoke: %s cannot be created here: %s\n", progid.c_str(),
                     e.description().c_str());
      }
    }
  }
  if (g_progids.empty()) Fail("no component library found");
  std::fprintf(stderr, "invoke: %zu classes\n", g_progids.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  {
    Session session(in);
    session.Run();
  }
  // The next input starts from the same world.
  try {
    qv::Invoke(*qv::CreateObject("qvwinmed.MemoryKeyboard"), "Reset", qv::kMethod);
  } catch (const qv::Error&) {
  }
  fuzzing::EmptyDir(g_work);
  fuzzing::EmptyDir(fuzzing::ScratchDir() + "/data");
  fuzzing::WipeRegistry();
  return 0;
}
