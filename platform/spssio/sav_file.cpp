#include "spssio/sav_file.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include "qv/text.h"
#include "spssio/dictionary_records.h"
#include "spssio/spssio.h"

namespace spssio {

namespace {

constexpr size_t kFlushBytes = 1 << 20;  // written to disk in pieces of about 1 MiB

// The longest start of `text` of at most `max` bytes that ends on a
// character boundary.
std::string_view CutToBytes(std::string_view text, size_t max) {
  if (text.size() <= max) return text;
  size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

bool EndsWithZsav(std::string_view name) {
  return name.size() >= 5 && qv::text::AsciiEqualsIgnoreCase(name.substr(name.size() - 5), ".zsav");
}

}  // namespace

SavFile::~SavFile() { Abandon(); }

int SavFile::Open(std::string_view file_name) {
  if (!file_.Open(std::string(file_name)).ok()) return SPSS_FILE_OERROR;
  zlib_ = EndsWithZsav(file_name);
  return SPSS_OK;
}

int SavFile::SetIdString(std::string_view id) {
  if (committed_) return SPSS_DICT_COMMIT;
  const std::string_view kept = CutToBytes(id, kMaxIdStringBytes);
  id_ = std::string(kept);
  return kept.size() < id.size() ? SPSS_EXC_LEN64 : SPSS_OK;
}

int SavFile::AddVariable(std::string_view name, int width) {
  if (committed_) return SPSS_DICT_COMMIT;
  return dict_.Add(name, width);
}

int SavFile::SetVarLabel(std::string_view name, std::string_view label) {
  if (committed_) return SPSS_DICT_COMMIT;
  const int i = dict_.Find(name);
  if (i < 0) return SPSS_VAR_NOTFOUND;
  const std::string_view kept = CutToBytes(label, kMaxVarLabelBytes);
  dict_[static_cast<size_t>(i)].label = std::string(kept);
  return kept.size() < label.size() ? SPSS_EXC_VARLABEL : SPSS_OK;
}

int SavFile::SetValueLabel(std::string_view name, double value, std::string_view label) {
  if (committed_) return SPSS_DICT_COMMIT;
  const int i = dict_.Find(name);
  if (i < 0) return SPSS_VAR_NOTFOUND;
  Variable& v = dict_[static_cast<size_t>(i)];
  if (v.width != 0) return SPSS_STR_EXP;
  const std::string_view kept = CutToBytes(label, kMaxValueLabelBytes);
  spssio::SetValueLabel(&v, value, std::string(kept));
  return kept.size() < label.size() ? SPSS_EXC_VALLABEL : SPSS_OK;
}

int SavFile::SetPrintFormat(std::string_view name, int type, int decimals, int width) {
  if (committed_) return SPSS_DICT_COMMIT;
  const int i = dict_.Find(name);
  if (i < 0) return SPSS_VAR_NOTFOUND;
  Variable& v = dict_[static_cast<size_t>(i)];
  const PrintFormat format{type, width, decimals};
  if (!IsValidPrintFormat(format, v.width)) return SPSS_INVALID_PRFOR;
  v.format = format;
  return SPSS_OK;
}

int SavFile::CommitHeader() {
  if (committed_) return SPSS_DICT_COMMIT;
  if (dict_.empty()) return SPSS_DICT_EMPTY;
  layout_ = std::make_unique<CaseLayout>(dict_);
  const Compression compression = zlib_ ? Compression::kZlib : Compression::kBytecode;
  const std::string records = DictionaryRecords(dict_, *layout_, id_, compression, std::time(nullptr));
  committed_ = true;
  compressor_ = std::make_unique<CaseCompressor>(layout_->element_is_string());
  row_ = layout_->blank_row();
  out_.resize(kFlushBytes + compressor_->MaxCaseBytes());
  if (!file_.Write(records).ok()) return WriteFailed();
  sink_ = zlib_ ? ZlibSink(&file_) : PlainSink(&file_);
  return SPSS_OK;
}

int SavFile::GetVarHandle(std::string_view name, double* var_handle) const {
  if (!committed_) return SPSS_DICT_NOTCOMMIT;
  const int i = dict_.Find(name);
  if (i < 0) return SPSS_VAR_NOTFOUND;
  *var_handle = i + 1;
  return SPSS_OK;
}

int SavFile::VariableOf(double var_handle) const {
  if (!(var_handle >= 1 && var_handle <= static_cast<double>(dict_.size())) ||
      var_handle != std::floor(var_handle))
    return -1;
  return static_cast<int>(var_handle) - 1;
}

int SavFile::SetNumeric(double var_handle, double value) {
  if (!committed_) return SPSS_DICT_NOTCOMMIT;
  const int i = VariableOf(var_handle);
  if (i < 0) return SPSS_VAR_NOTFOUND;
  if (dict_[static_cast<size_t>(i)].width != 0) return SPSS_STR_EXP;
  std::memcpy(&row_[layout_->at(static_cast<size_t>(i)).offset], &value, 8);
  return SPSS_OK;
}

int SavFile::SetChar(double var_handle, std::string_view value) {
  if (!committed_) return SPSS_DICT_NOTCOMMIT;
  const int i = VariableOf(var_handle);
  if (i < 0) return SPSS_VAR_NOTFOUND;
  const Variable& v = dict_[static_cast<size_t>(i)];
  if (v.width == 0) return SPSS_NUME_EXP;
  if (value.size() > static_cast<size_t>(v.width)) return SPSS_STR_TOO_LONG;
  for (const Piece& p : layout_->at(static_cast<size_t>(i)).pieces) {
    const size_t n = std::min(value.size(), p.capacity);
    std::memcpy(&row_[p.offset], value.data(), n);
    std::memset(&row_[p.offset + n], ' ', p.capacity - n);
    value.remove_prefix(n);
  }
  return SPSS_OK;
}

int SavFile::CommitCase() {
  if (!committed_) return SPSS_DICT_NOTCOMMIT;
  if (failed_) return SPSS_FILE_WERROR;
  compressor_->Compress(row_.data(), out_.data(), &out_size_);
  std::memcpy(row_.data(), layout_->blank_row().data(), row_.size());
  ++cases_;
  return out_size_ >= kFlushBytes ? Flush(false) : SPSS_OK;
}

int SavFile::Flush(bool all) {
  const size_t n = all ? out_size_ : compressor_->Settled(out_size_);
  if (!sink_->Write(out_.data(), n).ok()) return WriteFailed();
  std::memmove(out_.data(), out_.data() + n, out_size_ - n);
  out_size_ -= n;
  compressor_->Shift(n);
  return SPSS_OK;
}

int SavFile::WriteFailed() {
  failed_ = true;
  return SPSS_FILE_WERROR;
}

int SavFile::Close() {
  if (!committed_) {
    const int rc = CommitHeader();
    if (rc != SPSS_OK) {
      Abandon();
      return rc;
    }
  }
  // The open block's unused commands are already 0, which readers skip.
  if (failed_ || Flush(true) != SPSS_OK || !sink_->Finish().ok()) {
    Abandon();
    return SPSS_FILE_WERROR;
  }
  if (cases_ <= INT32_MAX) {
    std::string count;
    PutInt32(&count, static_cast<int32_t>(cases_));
    if (!file_.WriteAt(kCaseCountOffset, count.data(), count.size()).ok()) {
      Abandon();
      return SPSS_FILE_WERROR;
    }
  }
  return file_.Commit().ok() ? SPSS_OK : SPSS_FILE_WERROR;
}

void SavFile::Abandon() { file_.Abandon(); }

}  // namespace spssio
