// Reading CSV files (RFC 4180) record by record, in UTF-8.
//
// Fields are separated by commas and records by line ends (CR LF or LF); a
// field in double quotes may hold commas, line ends and doubled quotes ("").
// A byte order mark at the start is skipped and empty lines are skipped.
// Every mistake is an error naming its line: a quote inside an unquoted
// field, text after a closing quote, a quoted field never closed, bytes that
// are not UTF-8, a record longer than kMaxRecordBytes. Memory stays at one
// record and a fixed buffer, whatever the size of the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace csv {

// The longest record (one line, or several for quoted line ends) read, in
// bytes: a longer one is an error, not a record held in memory.
inline constexpr uint64_t kMaxRecordBytes = uint64_t{16} << 20;

class Reader {
 public:
  // Reads the file at `path` ("" when it cannot be opened: see error()).
  explicit Reader(const std::string& path);
  // Reads `text`, for tests and small inputs.
  static Reader FromText(std::string text);

  Reader(Reader&&) noexcept;
  ~Reader();

  bool ok() const { return error_.empty(); }

  // The next record into *fields. False at the end of the data, or on an
  // error (error() is then set and says which line).
  bool Next(std::vector<std::string>* fields);

  // "line 7: text after a closing quote", "" when all is well.
  const std::string& error() const { return error_; }
  // The line the last record started on (from 1).
  int64_t record_line() const { return record_line_; }
  // Bytes consumed so far, for progress.
  uint64_t bytes_read() const { return consumed_; }

 private:
  Reader() = default;
  int Peek();  // the next byte, or -1 at the end
  int Get();
  bool Fail(int64_t line, const std::string& what);
  // True when the record that started at byte `start` has grown too long.
  bool TooLong(uint64_t start) const { return consumed_ - start > kMaxRecordBytes; }
  bool Refill();

  std::FILE* file_ = nullptr;
  std::string text_;  // FromText's input
  std::vector<char> buffer_;
  size_t pos_ = 0, end_ = 0;
  uint64_t consumed_ = 0;
  int64_t line_ = 1, record_line_ = 0;
  bool started_ = false;
  std::string error_;
};

// True when `bytes` is valid UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(const std::string& bytes);

}  // namespace csv
