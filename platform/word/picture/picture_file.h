// Reading a picture file for embedding: its kind and pixel size from the
// file's header (checked by stb_image's header reader, not guessed from
// the name), its resolution from the format's own field.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/objects.h"

namespace word::picture {

enum class LoadError { kNone, kMissing, kNotAPicture };

struct LoadResult {
  LoadError error = LoadError::kNone;
  std::string detail;
  model::Picture picture;  // width and height at the file's resolution
};

// The most pixels a picture may have: 2^28 (16384 x 16384), a gigabyte once
// a reader decodes it to 32-bit pixels. A file claiming more is refused as
// no picture (kNotAPicture).
inline constexpr int64_t kMaxPixels = int64_t{1} << 28;

// Reads a PNG, JPEG, GIF or BMP file. Its shown size is its pixel size at
// the resolution the file states (PNG pHYs, JFIF density, BMP pixels per
// metre), or at 96 dpi when it states none.
LoadResult LoadPicture(const std::string& path);

// The same for the bytes of a picture file read already; `path` names it in
// details and gives the picture's file name.
LoadResult ReadPicture(std::shared_ptr<const std::string> data, const std::string& path);

// Scales `pic` down (keeping its proportions) to fit `width` by `height`
// points.
void FitInto(model::Picture* pic, double width, double height);

}  // namespace word::picture
