// Reading a picture file for embedding: its kind and pixel size from the
// file's header (checked by stb_image's header reader, not guessed from
// the name), its resolution from the format's own field.
#pragma once

#include <string>

#include "model/objects.h"

namespace word::picture {

enum class LoadError { kNone, kMissing, kNotAPicture };

struct LoadResult {
  LoadError error = LoadError::kNone;
  std::string detail;
  model::Picture picture;  // width and height at the file's resolution
};

// Reads a PNG, JPEG, GIF or BMP file. Its shown size is its pixel size at
// the resolution the file states (PNG pHYs, JFIF density, BMP pixels per
// metre), or at 96 dpi when it states none.
LoadResult LoadPicture(const std::string& path);

// Scales `pic` down (keeping its proportions) to fit `width` by `height`
// points.
void FitInto(model::Picture* pic, double width, double height);

}  // namespace word::picture
