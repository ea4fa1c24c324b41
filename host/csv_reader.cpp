#include "csv_reader.h"

#include <cerrno>
#include <cstring>

namespace csv {

namespace {
constexpr size_t kBufferSize = 1 << 20;
}  // namespace

Reader::Reader(const std::string& path) {
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) {
    error_ = "cannot open " + path + ": " + std::strerror(errno);
    return;
  }
  buffer_.resize(kBufferSize);
}

Reader Reader::FromText(std::string text) {
  Reader r;
  r.text_ = std::move(text);
  r.buffer_.assign(r.text_.begin(), r.text_.end());
  r.end_ = r.buffer_.size();
  return r;
}

Reader::Reader(Reader&& o) noexcept
    : file_(o.file_), text_(std::move(o.text_)), buffer_(std::move(o.buffer_)), pos_(o.pos_),
      end_(o.end_), consumed_(o.consumed_), line_(o.line_), record_line_(o.record_line_),
      started_(o.started_), error_(std::move(o.error_)) {
  o.file_ = nullptr;
}

Reader::~Reader() {
  if (file_) std::fclose(file_);
}

bool Reader::Refill() {
  if (!file_) return false;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  pos_ = 0;
  if (end_ == 0 && std::ferror(file_)) error_ = std::string("cannot read: ") + std::strerror(errno);
  return end_ > 0;
}

int Reader::Peek() {
  if (pos_ == end_ && !Refill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

int Reader::Get() {
  const int c = Peek();
  if (c >= 0) {
    ++pos_;
    ++consumed_;
    if (c == '\n') ++line_;
  }
  return c;
}

bool Reader::Fail(int64_t line, const std::string& what) {
  error_ = "line " + std::to_string(line) + ": " + what;
  return false;
}

bool Reader::Next(std::vector<std::string>* fields) {
  if (!error_.empty()) return false;
  if (!started_) {
    started_ = true;
    if (Peek() == 0xEF) {  // a byte order mark
      Get();
      if (Get() != 0xBB || Get() != 0xBF) return Fail(1, "not UTF-8 text");
    }
  }
  // Empty lines between records are skipped.
  for (;;) {
    const int c = Peek();
    if (c == '\n') {
      Get();
    } else if (c == '\r') {
      Get();
      if (Peek() != '\n') return Fail(line_, "a carriage return without a line feed");
    } else {
      break;
    }
  }
  if (Peek() < 0) {
    fields->clear();
    return false;
  }
  record_line_ = line_;
  const uint64_t record_start = consumed_;
  const auto too_long = [&] {
    return Fail(record_line_, "a record longer than " + std::to_string(kMaxRecordBytes >> 20) +
                                  " MiB");
  };
  // Fields reuse the strings of the previous record (and their memory).
  size_t n = 0;
  for (;;) {
    if (n == fields->size()) fields->emplace_back();
    std::string& field = (*fields)[n];
    field.clear();
    if (Peek() == '"') {
      const int64_t opened = line_;
      Get();
      for (;;) {
        // The bulk of a quoted field: bytes up to the next quote.
        if (pos_ == end_ && !Refill()) return Fail(opened, "a quoted field is never closed");
        const char* start = buffer_.data() + pos_;
        const void* quote = std::memchr(start, '"', end_ - pos_);
        const size_t len = quote ? static_cast<size_t>(static_cast<const char*>(quote) - start)
                                 : end_ - pos_;
        field.append(start, len);
        for (size_t i = 0; i < len; ++i) line_ += start[i] == '\n';
        pos_ += len;
        consumed_ += len;
        if (TooLong(record_start)) return too_long();
        if (!quote) continue;
        Get();  // the quote: a doubled one stands for itself
        if (Peek() != '"') break;
        Get();
        field.push_back('"');
      }
      const int after = Peek();
      if (after >= 0 && after != ',' && after != '\n' && after != '\r')
        return Fail(line_, "text after the closing quote of field " + std::to_string(n + 1));
    } else {
      for (;;) {
        // The bulk of a field: bytes up to the next separator, in one pass.
        if (pos_ == end_ && !Refill()) break;
        size_t i = pos_;
        while (i < end_) {
          const char c = buffer_[i];
          if (c == ',' || c == '\n' || c == '\r' || c == '"') break;
          ++i;
        }
        field.append(buffer_.data() + pos_, i - pos_);
        consumed_ += i - pos_;
        pos_ = i;
        if (TooLong(record_start)) return too_long();
        if (i < end_) break;
      }
      if (Peek() == '"') return Fail(line_, "a quote inside unquoted field " + std::to_string(n + 1));
    }
    if (!IsValidUtf8(field))
      return Fail(line_, "field " + std::to_string(n + 1) + " is not UTF-8 text");
    ++n;
    const int c = Get();
    if (c == ',') continue;
    if (c == '\r' && Get() != '\n') return Fail(line_, "a carriage return without a line feed");
    fields->resize(n);
    return error_.empty();  // end of line or of data
  }
}

bool IsValidUtf8(const std::string& bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    // Eight ASCII bytes at a time.
    if (i + 8 <= n) {
      uint64_t block;
      std::memcpy(&block, s + i, 8);
      if ((block & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (i + len > n || s[i + 1] < lo || s[i + 1] > hi) return false;
    for (size_t k = 2; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

}  // namespace csv
