#include "spssio/spssio.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "spssio/sav_file.h"

namespace spssio {

namespace {

// Open files by handle. Handles count up and are never reused. Finding a
// file takes no lock (two atomic loads): the value calls, made millions of
// times per file, stay cheap, and files on different handles may be written
// from different threads. Opening and closing take the lock.
class HandleTable {
 public:
  ~HandleTable() {
    // Files still open when the process ends are abandoned, never written.
    for (auto& chunk : owned_) {
      if (!chunk) continue;
      for (auto& slot : chunk->files) std::unique_ptr<SavFile>(slot.exchange(nullptr));
    }
  }

  SavFile* Find(int handle) const {
    if (handle <= 0 || handle >= kChunks * kChunkSize) return nullptr;
    const Chunk* chunk = chunks_[static_cast<size_t>(handle / kChunkSize)].load(std::memory_order_acquire);
    return chunk ? chunk->files[static_cast<size_t>(handle % kChunkSize)].load(std::memory_order_acquire)
                 : nullptr;
  }

  // The new file's handle, or 0 when every handle has been used.
  int Add(std::unique_ptr<SavFile> file) {
    std::lock_guard<std::mutex> lock(mu_);
    if (next_ >= kChunks * kChunkSize) return 0;
    const int handle = next_++;
    auto& chunk = owned_[static_cast<size_t>(handle / kChunkSize)];
    if (!chunk) {
      chunk = std::make_unique<Chunk>();
      chunks_[static_cast<size_t>(handle / kChunkSize)].store(chunk.get(), std::memory_order_release);
    }
    chunk->files[static_cast<size_t>(handle % kChunkSize)].store(file.release(), std::memory_order_release);
    return handle;
  }

  std::unique_ptr<SavFile> Remove(int handle) {
    std::lock_guard<std::mutex> lock(mu_);
    if (!Find(handle)) return nullptr;
    auto& slot = chunks_[static_cast<size_t>(handle / kChunkSize)].load()->files[static_cast<size_t>(handle % kChunkSize)];
    return std::unique_ptr<SavFile>(slot.exchange(nullptr));
  }

 private:
  static constexpr int kChunkSize = 1024, kChunks = 4096;
  struct Chunk {
    // Owning pointers (taken over from unique_ptr in Add, handed back in
    // Remove), atomic for the lock-free Find.
    std::array<std::atomic<SavFile*>, kChunkSize> files{};
  };

  std::mutex mu_;
  int next_ = 1;
  std::array<std::unique_ptr<Chunk>, kChunks> owned_;
  std::array<std::atomic<Chunk*>, kChunks> chunks_{};
};

HandleTable& Files() {
  static HandleTable table;
  return table;
}

}  // namespace

int spssOpenWrite(std::string_view fileName, int* handle) {
  *handle = 0;
  auto file = std::make_unique<SavFile>();
  if (const int rc = file->Open(fileName); rc != SPSS_OK) return rc;
  *handle = Files().Add(std::move(file));
  return *handle == 0 ? SPSS_FILE_OERROR : SPSS_OK;
}

int spssCloseWrite(int handle) {
  std::unique_ptr<SavFile> file = Files().Remove(handle);
  return file ? file->Close() : SPSS_INVALID_HANDLE;
}

int spssAbandonWrite(int handle) {
  std::unique_ptr<SavFile> file = Files().Remove(handle);
  if (!file) return SPSS_INVALID_HANDLE;
  file->Abandon();
  return SPSS_OK;
}

#define SPSS_FILE_OR_RETURN(handle)               \
  SavFile* file = Files().Find(handle);           \
  if (!file) return SPSS_INVALID_HANDLE

int spssSetIdString(int handle, std::string_view id) {
  SPSS_FILE_OR_RETURN(handle);
  return file->SetIdString(id);
}

int spssSetVarName(int handle, std::string_view varName, int varLength) {
  SPSS_FILE_OR_RETURN(handle);
  return file->AddVariable(varName, varLength);
}

int spssSetVarLabel(int handle, std::string_view varName, std::string_view varLabel) {
  SPSS_FILE_OR_RETURN(handle);
  return file->SetVarLabel(varName, varLabel);
}

int spssSetVarNValueLabel(int handle, std::string_view varName, double value,
                          std::string_view valueLabel) {
  SPSS_FILE_OR_RETURN(handle);
  return file->SetValueLabel(varName, value, valueLabel);
}

int spssSetVarPrintFormat(int handle, std::string_view varName, int printType, int printDec,
                          int printWid) {
  SPSS_FILE_OR_RETURN(handle);
  return file->SetPrintFormat(varName, printType, printDec, printWid);
}

int spssCommitHeader(int handle) {
  SPSS_FILE_OR_RETURN(handle);
  return file->CommitHeader();
}

int spssGetVarHandle(int handle, std::string_view varName, double* varHandle) {
  SPSS_FILE_OR_RETURN(handle);
  return file->GetVarHandle(varName, varHandle);
}

int spssSetValueNumeric(int handle, double varHandle, double value) {
  SPSS_FILE_OR_RETURN(handle);
  return file->SetNumeric(varHandle, value);
}

int spssSetValueChar(int handle, double varHandle, std::string_view value) {
  SPSS_FILE_OR_RETURN(handle);
  return file->SetChar(varHandle, value);
}

int spssCommitCaseRecord(int handle) {
  SPSS_FILE_OR_RETURN(handle);
  return file->CommitCase();
}

const Module& TheModule() {
  static constexpr Module kModule = {
      spssOpenWrite,         spssCloseWrite,        spssAbandonWrite,    spssSetIdString,
      spssSetVarName,        spssSetVarLabel,       spssSetVarNValueLabel,
      spssSetVarPrintFormat, spssCommitHeader,      spssGetVarHandle,    spssSetValueNumeric,
      spssSetValueChar,      spssCommitCaseRecord};
  return kModule;
}

}  // namespace spssio
