#include "encoder/xml_helper.h"

#include <array>
#include <cstring>

#include "qv/dispatch.h"

namespace qvxmlmed {

const qv::InterfaceInfo& _qvxmlhelper::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_qvxmlhelper>("_qvxmlhelper")
          .Method<&_qvxmlhelper::EncodeXMLGlyphs>("EncodeXMLGlyphs", {"vstrXML"})
          .Method<&_qvxmlhelper::EncodeXMLElement>("EncodeXMLElement",
                                                    {"vstrElementName", "vstrValue"})
          .Method<&_qvxmlhelper::EncodeXMLAttribute>("EncodeXMLAttribute",
                                                      {"vstrAttributeName", "vstrValue"})
          .Build();
  return info;
}

namespace {

// Plain letters for U+00C0 to U+00FF; 0 where the character stays as it is
// (Ð × Þ ß ð ÷ þ ÿ, the ones the table leaves alone).
constexpr char kFlat[64] = {
    'A', 'A', 'A', 'A', 'A', 'A', 'A', 'C',  // C0-C7  À Á Â Ã Ä Å Æ Ç
    'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // C8-CF  È É Ê Ë Ì Í Î Ï
    0,   'N', 'O', 'O', 'O', 'O', 'O', 0,    // D0-D7  Ð Ñ Ò Ó Ô Õ Ö ×
    'O', 'U', 'U', 'U', 'U', 'Y', 0,   0,    // D8-DF  Ø Ù Ú Û Ü Ý Þ ß
    'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c',  // E0-E7  à á â ã ä å æ ç
    'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // E8-EF  è é ê ë ì í î ï
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,    // F0-F7  ð ñ ò ó ô õ ö ÷
    'o', 'u', 'u', 'u', 'u', 'y', 0,   0,    // F8-FF  ø ù ú û ü ý þ ÿ
};

}  // namespace

namespace {

// Bytes that start a replacement: the five reserved characters and 0xC3,
// the UTF-8 lead byte of U+00C0 to U+00FF.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {'&', '\'', '>', '<', '"'}) t[c] = true;
  t[0xC3] = true;
  return t;
}();

struct Entity {
  const char* text;
  size_t size;
};

constexpr Entity EntityFor(unsigned char c) {
  switch (c) {
    case '&': return {"&amp;", 5};
    case '\'': return {"&apos;", 6};
    case '>': return {"&gt;", 4};
    case '<': return {"&lt;", 4};
    default: return {"&quot;", 6};
  }
}

// The flat letter for the two bytes at p (p[0] == 0xC3), or 0 to keep them.
inline char FlatLetter(const unsigned char* p, const unsigned char* end) {
  if (p + 1 >= end || p[1] < 0x80 || p[1] > 0xBF) return 0;
  return kFlat[p[1] - 0x80];
}

}  // namespace

void AppendEncodedXMLGlyphs(std::string_view text, std::string* out) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();

  // First pass: the exact size of the result, so the second pass writes
  // into memory it owns without checking capacity at every run.
  size_t size = text.size();
  for (const unsigned char* p = begin; p < end; ++p) {
    if (!kSpecial[*p]) continue;
    if (*p == 0xC3) {
      if (FlatLetter(p, end)) --size, ++p;
    } else {
      size += EntityFor(*p).size - 1;
    }
  }
  const size_t start = out->size();
  out->resize(start + size);
  char* w = out->data() + start;

  const unsigned char* run = begin;  // start of the bytes not yet copied
  for (const unsigned char* p = begin; p < end; ++p) {
    if (!kSpecial[*p]) continue;
    char flat = 0;
    if (*p == 0xC3 && !(flat = FlatLetter(p, end))) continue;
    std::memcpy(w, run, static_cast<size_t>(p - run));
    w += p - run;
    if (flat) {
      *w++ = flat;
      run = p + 2;
      ++p;
    } else {
      const Entity e = EntityFor(*p);
      std::memcpy(w, e.text, e.size);
      w += e.size;
      run = p + 1;
    }
  }
  std::memcpy(w, run, static_cast<size_t>(end - run));
}

std::string XmlHelper::EncodeXMLGlyphs(const std::string& vstrXML) {
  std::string out;
  AppendEncodedXMLGlyphs(vstrXML, &out);
  return out;
}

std::string XmlHelper::EncodeXMLElement(const std::string& vstrElementName,
                                        const std::string& vstrValue) {
  std::string name, out;
  AppendEncodedXMLGlyphs(vstrElementName, &name);
  out.reserve(2 * name.size() + vstrValue.size() + 5);
  out += '<';
  out += name;
  out += '>';
  AppendEncodedXMLGlyphs(vstrValue, &out);
  out += "</";
  out += name;
  out += '>';
  return out;
}

std::string XmlHelper::EncodeXMLAttribute(const std::string& vstrAttributeName,
                                          const std::string& vstrValue) {
  std::string out = " ";
  AppendEncodedXMLGlyphs(vstrAttributeName, &out);
  out += "=\"";
  AppendEncodedXMLGlyphs(vstrValue, &out);
  out += '"';
  return out;
}

}  // namespace qvxmlmed
