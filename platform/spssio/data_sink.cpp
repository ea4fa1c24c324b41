#include "spssio/data_sink.h"

#include <zlib.h>

#include <cerrno>
#include <vector>

#include "spssio/dictionary_records.h"

namespace spssio {

namespace {

class Plain final : public DataSink {
 public:
  explicit Plain(files::AtomicFile* file) : file_(file) {}
  files::Status Write(const uint8_t* data, size_t size) override {
    return file_->Write(data, size);
  }
  files::Status Finish() override { return files::Status(); }

 private:
  files::AtomicFile* file_;
};

class Zlib final : public DataSink {
 public:
  static constexpr size_t kBlockSize = 0x3ff000;  // what other writers use

  explicit Zlib(files::AtomicFile* file) : file_(file), header_offset_(file->size()) {
    block_.reserve(kBlockSize);
    std::string header;  // completed by Finish
    PutInt64(&header, static_cast<int64_t>(header_offset_));
    PutInt64(&header, 0);
    PutInt64(&header, 0);
    status_ = file_->Write(header);
  }

  files::Status Write(const uint8_t* data, size_t size) override {
    while (size > 0 && status_.ok()) {
      const size_t n = std::min(size, kBlockSize - block_.size());
      block_.insert(block_.end(), data, data + n);
      data += n;
      size -= n;
      if (block_.size() == kBlockSize) status_ = FlushBlock();
    }
    return status_;
  }

  files::Status Finish() override {
    if (status_.ok() && !block_.empty()) status_ = FlushBlock();
    if (!status_.ok()) return status_;
    const uint64_t trailer_offset = file_->size();
    std::string trailer;
    PutInt64(&trailer, -100);  // the bias, as an integer
    PutInt64(&trailer, 0);
    PutInt32(&trailer, static_cast<int32_t>(kBlockSize));
    PutInt32(&trailer, static_cast<int32_t>(blocks_.size()));
    uint64_t uncompressed_offset = header_offset_;
    uint64_t compressed_offset = header_offset_ + 24;
    for (const Block& b : blocks_) {
      PutInt64(&trailer, static_cast<int64_t>(uncompressed_offset));
      PutInt64(&trailer, static_cast<int64_t>(compressed_offset));
      PutInt32(&trailer, static_cast<int32_t>(b.uncompressed));
      PutInt32(&trailer, static_cast<int32_t>(b.compressed));
      uncompressed_offset += b.uncompressed;
      compressed_offset += b.compressed;
    }
    status_ = file_->Write(trailer);
    if (!status_.ok()) return status_;
    std::string header;
    PutInt64(&header, static_cast<int64_t>(header_offset_));
    PutInt64(&header, static_cast<int64_t>(trailer_offset));
    PutInt64(&header, static_cast<int64_t>(trailer.size()));
    status_ = file_->WriteAt(header_offset_, header.data(), header.size());
    return status_;
  }

 private:
  struct Block {
    uint32_t uncompressed, compressed;
  };

  files::Status FlushBlock() {
    uLongf size = compressBound(static_cast<uLong>(block_.size()));
    out_.resize(size);
    // Level 1: most of what zlib saves on case data, at a fraction of the time.
    if (compress2(out_.data(), &size, block_.data(), static_cast<uLong>(block_.size()), 1) != Z_OK)
      return files::Status::Error(ENOMEM, "cannot compress data for " + file_->target());
    blocks_.push_back({static_cast<uint32_t>(block_.size()), static_cast<uint32_t>(size)});
    block_.clear();
    return file_->Write(out_.data(), size);
  }

  files::AtomicFile* file_;
  uint64_t header_offset_;
  std::vector<uint8_t> block_, out_;
  std::vector<Block> blocks_;  // 8 bytes per 4 MB of data
  files::Status status_;
};

}  // namespace

std::unique_ptr<DataSink> PlainSink(files::AtomicFile* file) {
  return std::make_unique<Plain>(file);
}

std::unique_ptr<DataSink> ZlibSink(files::AtomicFile* file) {
  return std::make_unique<Zlib>(file);
}

}  // namespace spssio
