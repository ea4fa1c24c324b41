// .reg files from other machines (REGEDIT4 and version 5 in UTF-16),
// carried out into a scratch registry.
//
// Checks besides the sanitizers: an import that fails leaves the registry
// as it was (all or nothing), and one that succeeds exports to a file that
// imports back to the same registry (export, import, export gives the same
// text), in both formats.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "registry/reg_file.h"
#include "registry/registry.h"
#include "scratch_dir.h"
#include "scratch_registry.h"

using namespace registry;

namespace {

constexpr HKEY kRoots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "reg_import: %s\n", what.c_str());
  std::abort();
}

// Each root as .reg text.
std::vector<std::string> Export(RegFormat format) {
  const std::string file = fuzzing::ScratchDir() + "/export.reg";
  std::vector<std::string> files;
  for (HKEY root : kRoots) {
    std::string error;
    if (ExportRegFile(root, "", file, format, &error) != ERROR_SUCCESS)
      Fail("export failed: " + error);
    files.push_back(fuzzing::ReadFile(file));
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::UseScratchRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const LONG rc = ImportRegText(bytes, &error);
  if (rc != ERROR_SUCCESS) {
    if (error.empty()) Fail("a failed import without a reason");
    if (!fuzzing::RegistryEmpty()) Fail("a failed import (" + error + ") changed the registry");
    return 0;
  }
  for (RegFormat format : {RegFormat::kVersion5, RegFormat::kRegedit4}) {
    const std::vector<std::string> first = Export(format);
    fuzzing::WipeRegistry();
    for (const std::string& file : first)
      if (ImportRegText(file, &error) != ERROR_SUCCESS)
        Fail("an exported registry does not import back: " + error + "\n" + file);
    if (Export(format) != first) Fail("export, import and export again differ");
  }
  fuzzing::WipeRegistry();
  return 0;
}
