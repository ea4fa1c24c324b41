#include "docx/package.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace word::docx {

namespace {

struct SourceFree {
  void operator()(zip_source_t* s) const { zip_source_free(s); }
};
struct ArchiveDiscard {
  void operator()(zip_t* z) const { zip_discard(z); }
};

[[noreturn]] void Fail(const char* what, zip_error_t* error) {
  std::string message = std::string(what) + ": " + zip_error_strerror(error);
  zip_error_fini(error);
  throw std::runtime_error(message);
}

}  // namespace

void Package::Add(std::string name, std::string data) {
  parts_.emplace_back(std::move(name), std::move(data));
}

std::string Package::Zip() const {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) Fail("cannot create the archive", &error);
  std::unique_ptr<zip_t, ArchiveDiscard> archive(
      zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) Fail("cannot create the archive", &error);
  // The archive takes a reference of its own; ours keeps the written bytes
  // readable after it is closed.
  zip_source_keep(buffer.get());

  for (const auto& [name, data] : parts_) {
    zip_source_t* part = zip_source_buffer(archive.get(), data.data(), data.size(), 0);
    if (!part) throw std::runtime_error("cannot add " + name);
    const zip_int64_t index = zip_file_add(archive.get(), name.c_str(), part, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(part);
      throw std::runtime_error("cannot add " + name);
    }
    zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
  }
  if (zip_close(archive.get()) != 0) {
    std::string message = std::string("cannot write the archive: ") + zip_strerror(archive.get());
    throw std::runtime_error(message);
  }
  archive.release();  // closed: freed by zip_close

  if (zip_source_open(buffer.get()) < 0) throw std::runtime_error("cannot read the archive");
  zip_source_seek(buffer.get(), 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(buffer.get());
  zip_source_seek(buffer.get(), 0, SEEK_SET);
  std::string bytes(static_cast<size_t>(size < 0 ? 0 : size), '\0');
  const zip_int64_t got = zip_source_read(buffer.get(), bytes.data(), bytes.size());
  zip_source_close(buffer.get());
  if (got != size) throw std::runtime_error("cannot read the archive");
  return bytes;
}

}  // namespace word::docx
