// Picture files put into reports (PNG, JPEG, GIF, BMP), read as the
// word-processing engine reads them for InlineShapes.AddPicture: the kind
// from the signature, the pixel size from the header, the resolution from
// the format's own field, then fitted into a page's text area.
//
// Checks besides the sanitizers: an accepted picture has a kind, a pixel
// size within the limit and a shown size that is finite, positive and
// within the text area once fitted; a refused one says why.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "picture/picture_file.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "picture_header: %s\n", what.c_str());
  std::abort();
}

bool Finite(double d) { return std::isfinite(d) && d > 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
  word::picture::LoadResult r = word::picture::ReadPicture(bytes, "/pictures/fuzz.png");
  if (r.error != word::picture::LoadError::kNone) {
    if (r.detail.empty()) Fail("a refused picture without a reason");
    return 0;
  }
  const auto& pic = r.picture;
  if (pic.format.empty() || pic.file_name != "fuzz.png") Fail("no kind or name");
  if (pic.pixel_width <= 0 || pic.pixel_height <= 0 ||
      int64_t{pic.pixel_width} * pic.pixel_height > word::picture::kMaxPixels)
    Fail("pixel size out of bounds");
  if (!Finite(pic.width) || !Finite(pic.height)) Fail("shown size not finite and positive");
  // A Letter page's text area, and a very small one.
  for (const auto& [w, h] : {std::pair{468.0, 648.0}, std::pair{1.0, 1.0}}) {
    word::model::Picture fitted = pic;
    word::picture::FitInto(&fitted, w, h);
    if (!(fitted.width <= w * (1 + 1e-12)) || !(fitted.height <= h * (1 + 1e-12)) ||
        !std::isfinite(fitted.width) || !std::isfinite(fitted.height) || fitted.width < 0 ||
        fitted.height < 0)
      Fail("a fitted picture does not fit");
  }
  return 0;
}
