// One system file being written: its dictionary, the current case and the
// stream of compressed cases. The calls of spssio.h act on it after finding
// it by handle; it answers with their result codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fs/atomic_file.h"
#include "spssio/case_compressor.h"
#include "spssio/case_layout.h"
#include "spssio/data_sink.h"
#include "spssio/dictionary.h"

namespace spssio {

class SavFile {
 public:
  SavFile() = default;
  SavFile(const SavFile&) = delete;
  SavFile& operator=(const SavFile&) = delete;
  ~SavFile();  // an open file not closed is abandoned

  int Open(std::string_view file_name);

  // Dictionary.
  int SetIdString(std::string_view id);
  int AddVariable(std::string_view name, int width);
  int SetVarLabel(std::string_view name, std::string_view label);
  int SetValueLabel(std::string_view name, double value, std::string_view label);
  int SetPrintFormat(std::string_view name, int type, int decimals, int width);
  int CommitHeader();

  // Cases.
  int GetVarHandle(std::string_view name, double* var_handle) const;
  int SetNumeric(double var_handle, double value);
  int SetChar(double var_handle, std::string_view value);
  int CommitCase();

  int Close();
  void Abandon();

 private:
  // The variable of a variable handle (its index + 1), or -1.
  int VariableOf(double var_handle) const;
  int Flush(bool all);
  int WriteFailed();

  files::AtomicFile file_;
  bool zlib_ = false;
  Dictionary dict_;
  std::string id_;
  bool committed_ = false;
  bool failed_ = false;
  std::unique_ptr<CaseLayout> layout_;
  std::unique_ptr<CaseCompressor> compressor_;
  std::unique_ptr<DataSink> sink_;
  std::vector<uint8_t> row_;  // the current case
  std::vector<uint8_t> out_;  // compressed cases not yet written
  size_t out_size_ = 0;
  int64_t cases_ = 0;
};

}  // namespace spssio
