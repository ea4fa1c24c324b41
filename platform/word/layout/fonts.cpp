#include "layout/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "qv/text.h"

namespace word::layout {

// One opened font file with its vertical metrics in font units.
class Face {
 public:
  Face(FT_Library lib, const std::string& file, int index) {
    if (FT_New_Face(lib, file.c_str(), index, &face_) != 0) {
      face_ = nullptr;
      return;
    }
    upem_ = face_->units_per_EM ? face_->units_per_EM : 2048;
    ascender_ = face_->ascender;
    descender_ = -face_->descender;
    const int height = face_->height;  // ascender - descender + line gap
    line_gap_ = std::max(0, height - ascender_ - descender_);
    // HarfBuzz reads the face's tables through FreeType and shapes with its
    // own OpenType functions: unhinted advances in font units.
    hb_face_t* hb_face = hb_ft_face_create_referenced(face_);
    font_ = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    hb_font_set_scale(font_, upem_, upem_);
  }
  ~Face() {
    if (font_) hb_font_destroy(font_);
    if (face_) FT_Done_Face(face_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  bool ok() const { return face_ != nullptr; }
  bool Covers(char32_t c) const { return face_ && FT_Get_Char_Index(face_, c) != 0; }
  hb_font_t* font() const { return font_; }
  int upem() const { return upem_; }
  int ascender() const { return ascender_; }
  int descender() const { return descender_; }
  int line_gap() const { return line_gap_; }

 private:
  FT_Face face_ = nullptr;
  hb_font_t* font_ = nullptr;
  int upem_ = 2048, ascender_ = 0, descender_ = 0, line_gap_ = 0;
};

namespace {

// Widths are cached by face, size and text (each glyph's advance is
// rounded at its size, so a width does not scale); lookups use a view of
// the text, so that only a new entry copies it.
struct WidthKey {
  const Face* face;
  std::u32string text;
  double size;
};
struct WidthView {
  const Face* face;
  std::u32string_view text;
  double size;
};
struct KeyHash {
  using is_transparent = void;
  size_t operator()(const WidthView& k) const {
    return std::hash<const void*>()(k.face) ^ std::hash<std::u32string_view>()(k.text) ^
           (std::hash<double>()(k.size) << 1);
  }
  size_t operator()(const WidthKey& k) const { return (*this)(WidthView{k.face, k.text, k.size}); }
};
struct KeyEqual {
  using is_transparent = void;
  static WidthView View(const WidthKey& k) { return {k.face, k.text, k.size}; }
  static WidthView View(const WidthView& k) { return k; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const WidthView x = View(a), y = View(b);
    return x.face == y.face && x.size == y.size && x.text == y.text;
  }
};

// The font configuration, loaded once for the process (loading it scans the
// font directories' caches, which takes a noticeable moment) and released
// at exit.
FcConfig* Config() {
  struct Holder {
    FcConfig* config = FcInitLoadConfigAndFonts();
    ~Holder() {
      if (config) FcConfigDestroy(config);
    }
  };
  static Holder holder;
  return holder.config;
}

}  // namespace

namespace {

// Whether `match` is one of the families `pattern` asks for with a strong
// binding: the family itself and the metric-compatible faces configured
// for it. The weak ones after them are the defaults fontconfig adds for
// any family, known or not.
bool IsKnownFamily(FcPattern* pattern, FcPattern* match) {
  std::vector<std::string> matched;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    matched.push_back(qv::text::AsciiLower(reinterpret_cast<const char*>(name)));
  FcValue value;
  FcValueBinding binding;
  for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch;
       ++i) {
    if (binding != FcValueBindingStrong) break;
    if (value.type != FcTypeString) continue;
    const std::string asked = qv::text::AsciiLower(reinterpret_cast<const char*>(value.u.s));
    for (const std::string& m : matched)
      if (m == asked) return true;
  }
  return false;
}

}  // namespace

struct FontCatalog::Impl {
  FT_Library lib = nullptr;
  FcConfig* config = nullptr;  // shared by every catalog
  std::map<std::tuple<std::string, bool, bool>, const Face*> by_request;
  std::map<std::tuple<std::string, bool, bool>, bool> known_families;  // see Has
  std::map<std::tuple<std::string, bool, bool, char32_t>, const Face*> fallbacks;
  std::map<std::string, std::unique_ptr<Face>> by_file;
  // Widths in points, by face, size and text.
  std::unordered_map<WidthKey, double, KeyHash, KeyEqual> widths;
  hb_buffer_t* buffer = nullptr;
  std::unique_ptr<Face> fallback;

  const Face* Open(const std::string& file, int index) {
    const std::string key = file + "#" + std::to_string(index);
    auto it = by_file.find(key);
    if (it != by_file.end()) return it->second.get();
    auto face = std::make_unique<Face>(lib, file, index);
    if (!face->ok()) return nullptr;
    const Face* f = face.get();
    by_file.emplace(key, std::move(face));
    return f;
  }

  // The best match for the family, weight and slant; with `c`, the best
  // match among the fonts that have that character. *known tells whether
  // the match is the family or one of the faces configured for it.
  const Face* Match(const std::string& family, bool bold, bool italic, char32_t c = 0,
                    bool* known = nullptr) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (c) {
      FcCharSet* chars = FcCharSetCreate();
      FcCharSetAddChar(chars, c);
      FcPatternAddCharSet(pattern, FC_CHARSET, chars);
      FcCharSetDestroy(chars);
    }
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = config ? FcFontMatch(config, pattern, &result) : nullptr;
    const Face* face = nullptr;
    if (known) *known = match && IsKnownFamily(pattern, match);
    if (match) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        face = Open(reinterpret_cast<const char*>(file), index);
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return face;
  }
};

FontCatalog::FontCatalog() : impl_(std::make_unique<Impl>()) {
  impl_->config = Config();
  FT_Init_FreeType(&impl_->lib);
  impl_->buffer = hb_buffer_create();
}

FontCatalog::~FontCatalog() {
  hb_buffer_destroy(impl_->buffer);
  impl_->by_file.clear();
  impl_->fallback.reset();
  FT_Done_FreeType(impl_->lib);
}

const Face& FontCatalog::Get(const std::string& family, bool bold, bool italic) {
  const auto key = std::make_tuple(family, bold, italic);
  auto it = impl_->by_request.find(key);
  if (it != impl_->by_request.end()) return *it->second;
  bool known = false;
  const Face* face = impl_->Match(family, bold, italic, 0, &known);
  impl_->known_families[key] = known && face;
  if (!face) face = impl_->Match("sans-serif", bold, italic);
  if (!face) {
    // No font at all: a face without a file measures nothing but keeps the
    // layout going with plausible metrics.
    if (!impl_->fallback) impl_->fallback = std::make_unique<Face>(impl_->lib, "", 0);
    face = impl_->fallback.get();
  }
  impl_->by_request.emplace(key, face);
  return *face;
}

bool FontCatalog::Has(const std::string& family, bool bold, bool italic) {
  Get(family, bold, italic);
  return impl_->known_families[std::make_tuple(family, bold, italic)];
}

bool FontCatalog::Covers(const Face& face, char32_t c) { return face.Covers(c); }

const Face* FontCatalog::Fallback(const std::string& family, bool bold, bool italic, char32_t c) {
  const auto key = std::make_tuple(family, bold, italic, c);
  auto it = impl_->fallbacks.find(key);
  if (it != impl_->fallbacks.end()) return it->second;
  const Face* face = impl_->Match(family, bold, italic, c);
  if (face && !face->Covers(c)) face = nullptr;
  impl_->fallbacks.emplace(key, face);
  return face;
}

namespace {

// LibreOffice measures text on a reference device of 8640 dots per inch
// (six to a twip), where each glyph's advance is a whole number of dots:
// a line holds what fits by the sum of those, which can differ from the
// exact advances by a twip or two over a line.
constexpr double kDotsPerPoint = 120;
constexpr double kDotsPerTwip = kDotsPerPoint / 20;

double DeviceAdvance(hb_position_t units, double size, int upem) {
  return std::round(units * size * kDotsPerPoint / upem) / kDotsPerPoint;
}

}  // namespace

double FontCatalog::Width(const Face& face, double size, std::u32string_view text) {
  if (text.empty()) return 0;
  if (!face.ok()) return 0.5 * size * static_cast<double>(text.size());
  auto it = impl_->widths.find(WidthView{&face, text, size});
  double points = 0;
  if (it != impl_->widths.end()) {
    points = it->second;
  } else {
    hb_buffer_t* buf = impl_->buffer;
    hb_buffer_clear_contents(buf);
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()),
                        static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buf);
    static const hb_feature_t kNoKerning = {HB_TAG('k', 'e', 'r', 'n'), 0, 0, static_cast<unsigned>(-1)};
    hb_shape(face.font(), buf, &kNoKerning, 1);
    unsigned count = 0;
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    for (unsigned i = 0; i < count; ++i) points += DeviceAdvance(pos[i].x_advance, size, face.upem());
    impl_->widths.emplace(WidthKey{&face, std::u32string(text), size}, points);
  }
  return points;
}

void FontCatalog::Advances(const Face& face, double size, std::u32string_view text,
                           std::vector<double>* out) {
  out->assign(text.size(), 0);
  if (text.empty()) return;
  if (!face.ok()) {
    out->assign(text.size(), 0.5 * size);
    return;
  }
  hb_buffer_t* buf = impl_->buffer;
  hb_buffer_clear_contents(buf);
  hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                      0, static_cast<int>(text.size()));
  hb_buffer_guess_segment_properties(buf);
  static const hb_feature_t kNoKerning = {HB_TAG('k', 'e', 'r', 'n'), 0, 0, static_cast<unsigned>(-1)};
  hb_shape(face.font(), buf, &kNoKerning, 1);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
  for (unsigned i = 0; i < count; ++i) {
    const size_t cluster = info[i].cluster;
    if (cluster < out->size()) (*out)[cluster] += DeviceAdvance(pos[i].x_advance, size, face.upem());
  }
}

double FontCatalog::LineHeight(const Face& face, double size) {
  if (!face.ok()) return size * 1.15;
  // On the reference device the ascent, the descent and the line gap are
  // each a whole number of dots; the line is ascent and descent together
  // in whole twips (six dots), and the gap in whole twips.
  const double dots = size * kDotsPerPoint / face.upem();
  const double ascent = std::round(face.ascender() * dots), descent = std::round(face.descender() * dots);
  const double gap = std::round(face.line_gap() * dots);
  return (std::round((ascent + descent) / kDotsPerTwip) + std::round(gap / kDotsPerTwip)) / 20.0;
}

}  // namespace word::layout
