// Fonts for measuring text: found by family name through fontconfig (so
// "Times New Roman" finds the metric-compatible Liberation Serif, as it
// does for LibreOffice), opened with FreeType and shaped with HarfBuzz.
// A character the font lacks is measured in the font fontconfig offers
// for it (LibreOffice's glyph fallback asks fontconfig the same way: the
// family, weight and slant asked for, and the character), so Chinese,
// Japanese and Korean text in a Latin font is as wide as LibreOffice
// draws it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

  // Whether Get() finds `family` itself or a face configured to stand in
  // for it (Liberation Serif for Times New Roman); false when it falls back
  // to a default face whose widths have nothing to do with the family's.
  bool Has(const std::string& family, bool bold, bool italic);

  // Whether `face` has a glyph for `c`.
  static bool Covers(const Face& face, char32_t c);

  // The face that draws `c` in place of `family` (which lacks it): the
  // font fontconfig matches for the family with the character; `nullptr`
  // when no installed font has it (the character is then measured as the
  // family's missing-glyph box).
  const Face* Fallback(const std::string& family, bool bold, bool italic, char32_t c);

  // Width in points of `text` set in `face` at `size` points (no pair
  // kerning), as LibreOffice measures it: each glyph's advance rounded to
  // a whole dot of its 8640-dpi reference device (1/120 point). Widths of
  // words are cached.
  double Width(const Face& face, double size, std::u32string_view text);

  // The advance of each character of `text` set in `face` at `size`
  // points (no pair kerning), in points and rounded as Width() rounds
  // them: shaped as a whole, so a ligature's width counts on its first
  // character and 0 on the others.
  void Advances(const Face& face, double size, std::u32string_view text, std::vector<double>* out);

  // Height in points of one line of single-spaced text, the way
  // LibreOffice's layout rounds it.
  static double LineHeight(const Face& face, double size);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace word::layout
