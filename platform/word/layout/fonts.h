// Fonts for measuring text: found by family name through fontconfig (so
// "Times New Roman" finds the metric-compatible Liberation Serif, as it
// does for LibreOffice), opened with FreeType and shaped with HarfBuzz.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace word::layout {

class Face;

class FontCatalog {
 public:
  FontCatalog();
  ~FontCatalog();
  FontCatalog(const FontCatalog&) = delete;
  FontCatalog& operator=(const FontCatalog&) = delete;

  // The face that stands for `family` in the given weight and slant; the
  // fallback face when nothing matches. Never null.
  const Face& Get(const std::string& family, bool bold, bool italic);

  // Width in points of `text` set in `face` at `size` points (no pair
  // kerning). Widths of words are cached.
  double Width(const Face& face, double size, std::u32string_view text);

  // Height in points of one line of single-spaced text, the way
  // LibreOffice's layout rounds it.
  static double LineHeight(const Face& face, double size);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace word::layout
