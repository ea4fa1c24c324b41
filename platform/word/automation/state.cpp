#include "automation/state.h"

#include <algorithm>

#include "word/constants.h"

namespace word::automation {

namespace {

const char* Description(int32_t number) {
  switch (number) {
    case errors::kServerUnavailable: return "The remote server machine does not exist or is unavailable";
    case errors::kBadParameter: return "Bad parameter";
    case errors::kCommandFailed: return "Command failed";
    case errors::kNoDocument: return "This command is not available because no document is open.";
    case errors::kNotAvailable: return "This command is not available.";
    case errors::kValueOutOfRange: return "Value out of range";
    case errors::kInvalidFileName: return "This is not a valid file name.";
    case errors::kPermissionError: return "Word cannot complete the save due to a file permission error.";
    case errors::kNoSuchStyle: return "Item with specified name does not exist.";
    case errors::kNoSuchItem: return "The requested member of the collection does not exist.";
    default: return "Automation error";
  }
}

}  // namespace

void Raise(int32_t number, const std::string& detail) {
  std::string description = Description(number);
  if (!detail.empty()) description += " (" + detail + ")";
  throw qv::Error(number, "Word", description);
}

void AppState::Check() const {
  if (quit) Raise(errors::kServerUnavailable);
}

const std::shared_ptr<DocState>& AppState::Active() const {
  Check();
  if (!active) Raise(errors::kNoDocument);
  return active;
}

layout::FontCatalog& AppState::Fonts() {
  if (!fonts) fonts = std::make_unique<layout::FontCatalog>();
  return *fonts;
}

int32_t LongArg(const qv::Variant& v, int32_t fallback) {
  return v.is_missing() ? fallback : v.ToLong();
}

bool BoolArg(const qv::Variant& v, bool fallback) {
  return v.is_missing() ? fallback : qv::IsTrue(v.ToBoolean());
}

std::string StringArg(const qv::Variant& v, const std::string& fallback) {
  return v.is_missing() ? fallback : v.ToString();
}

model::Pos Clamp(const model::Story& story, model::Pos p) {
  if (p.para >= story.size()) return story.End();
  p.offset = std::min(p.offset, story.at(p.para).length());
  return p;
}

}  // namespace word::automation
