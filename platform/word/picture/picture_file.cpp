#include "picture/picture_file.h"

#include <stb_image.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace word::picture {

namespace {

constexpr double kDefaultDpi = 96;
constexpr size_t kMaxFile = 512u * 1024 * 1024;

uint32_t Be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t Be16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
int32_t Le32(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                              (uint32_t{p[3]} << 24));
}

bool Plausible(double dpi) { return dpi >= 10 && dpi <= 10000; }

// The kind by the file's signature.
const char* Kind(const std::string& d) {
  auto starts = [&](const char* sig, size_t n) { return d.size() >= n && std::memcmp(d.data(), sig, n) == 0; };
  if (starts("\x89PNG\r\n\x1a\n", 8)) return "png";
  if (starts("\xFF\xD8\xFF", 3)) return "jpeg";
  if (starts("GIF87a", 6) || starts("GIF89a", 6)) return "gif";
  if (starts("BM", 2)) return "bmp";
  return nullptr;
}

// Resolution in dots per inch, horizontal and vertical; 0 when not stated.
void PngDpi(const std::string& d, double* x, double* y) {
  const auto* p = reinterpret_cast<const unsigned char*>(d.data());
  size_t pos = 8;
  while (pos + 8 <= d.size()) {
    const uint32_t len = Be32(p + pos);
    const std::string type(d, pos + 4, 4);
    if (type == "IDAT" || type == "IEND") return;
    if (type == "pHYs" && len >= 9 && pos + 8 + 9 <= d.size()) {
      if (p[pos + 16] == 1) {  // pixels per metre
        *x = Be32(p + pos + 8) * 0.0254;
        *y = Be32(p + pos + 12) * 0.0254;
      }
      return;
    }
    if (len > d.size()) return;
    pos += 12 + static_cast<size_t>(len);
  }
}

void JpegDpi(const std::string& d, double* x, double* y) {
  const auto* p = reinterpret_cast<const unsigned char*>(d.data());
  size_t pos = 2;
  while (pos + 4 <= d.size() && p[pos] == 0xFF) {
    const unsigned char marker = p[pos + 1];
    if (marker == 0xDA || marker == 0xD9) return;  // image data: no more headers
    const uint16_t len = Be16(p + pos + 2);
    if (marker == 0xE0 && len >= 14 && pos + 4 + 12 <= d.size() &&
        std::memcmp(p + pos + 4, "JFIF\0", 5) == 0) {
      const unsigned char units = p[pos + 11];
      const double dx = Be16(p + pos + 12), dy = Be16(p + pos + 14);
      if (units == 1) {
        *x = dx;
        *y = dy;
      } else if (units == 2) {  // per centimetre
        *x = dx * 2.54;
        *y = dy * 2.54;
      }
      return;
    }
    pos += 2 + static_cast<size_t>(len);
  }
}

void BmpDpi(const std::string& d, double* x, double* y) {
  if (d.size() < 46) return;
  const auto* p = reinterpret_cast<const unsigned char*>(d.data());
  if (Le32(p + 14) < 40) return;  // an old header without resolution
  *x = Le32(p + 38) * 0.0254;
  *y = Le32(p + 42) * 0.0254;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

LoadResult LoadPicture(const std::string& path) {
  LoadResult r;
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    r.error = LoadError::kMissing;
    r.detail = path + ": " + std::strerror(path.empty() ? ENOENT : errno);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.error = LoadError::kMissing;
    r.detail = path + " is not a file";
    return r;
  }
  if (static_cast<size_t>(st.st_size) > kMaxFile) {
    r.error = LoadError::kNotAPicture;
    r.detail = path + " is too large for a picture";
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.error = LoadError::kMissing;
    r.detail = path + ": " + std::strerror(errno);
    return r;
  }
  return ReadPicture(std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>()),
                     path);
}

LoadResult ReadPicture(std::shared_ptr<const std::string> data, const std::string& path) {
  LoadResult r;
  const char* kind = Kind(*data);
  int w = 0, h = 0, comp = 0;
  const bool read = kind && data->size() <= static_cast<size_t>(INT32_MAX) &&
                    stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(data->data()),
                                          static_cast<int>(data->size()), &w, &h, &comp);
  // stb_image refuses on its own a PNG header whose pixels would not fit in
  // 1 GiB of memory, without telling the size: the header says it.
  if (!read && kind && std::strcmp(kind, "png") == 0 && data->size() >= 24 &&
      data->compare(12, 4, "IHDR") == 0) {
    const auto* p = reinterpret_cast<const unsigned char*>(data->data());
    if (Be32(p + 16) <= INT32_MAX && Be32(p + 20) <= INT32_MAX) {
      w = static_cast<int>(Be32(p + 16));
      h = static_cast<int>(Be32(p + 20));
    }
  }
  const std::string most = std::to_string(kMaxPixels) + " a picture may have";
  if (int64_t{w} * h > kMaxPixels) {
    r.error = LoadError::kNotAPicture;
    r.detail = path + " claims " + std::to_string(w) + " x " + std::to_string(h) +
               " pixels, more than the " + most;
    return r;
  }
  if (!read || w <= 0 || h <= 0) {
    r.error = LoadError::kNotAPicture;
    r.detail = path + " is not a PNG, JPEG, GIF or BMP picture";
    return r;
  }
  double dx = 0, dy = 0;
  const std::string k = kind;
  if (k == "png") PngDpi(*data, &dx, &dy);
  else if (k == "jpeg") JpegDpi(*data, &dx, &dy);
  else if (k == "bmp") BmpDpi(*data, &dx, &dy);
  if (!Plausible(dx) || !Plausible(dy)) dx = dy = kDefaultDpi;
  model::Picture& pic = r.picture;
  pic.format = k;
  pic.data = std::move(data);
  pic.pixel_width = w;
  pic.pixel_height = h;
  pic.width = w * 72.0 / dx;
  pic.height = h * 72.0 / dy;
  pic.file_name = BaseName(path);
  return r;
}

void FitInto(model::Picture* pic, double width, double height) {
  double scale = 1;
  if (pic->width > width) scale = width / pic->width;
  if (pic->height * scale > height) scale = height / pic->height;
  pic->width *= scale;
  pic->height *= scale;
}

}  // namespace word::picture
