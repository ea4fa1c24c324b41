#include "encoder/xml_helper.h"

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

void AppendEncodedXMLGlyphs(std::string_view text, std::string* out) {
  out->reserve(out->size() + text.size() + text.size() / 8);
  size_t run = 0;  // start of the bytes not yet copied
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const char* entity = nullptr;
    switch (c) {
      case '&': entity = "&amp;"; break;
      case '\'': entity = "&apos;"; break;
      case '>': entity = "&gt;"; break;
      case '<': entity = "&lt;"; break;
      case '"': entity = "&quot;"; break;
      case 0xC3:  // UTF-8 lead byte of U+00C0 to U+00FF
        if (i + 1 < text.size()) {
          const unsigned char next = static_cast<unsigned char>(text[i + 1]);
          if (next >= 0x80 && next <= 0xBF && kFlat[next - 0x80]) {
            out->append(text.data() + run, i - run);
            out->push_back(kFlat[next - 0x80]);
            run = i + 2;
            ++i;
          }
        }
        continue;
      default: continue;
    }
    out->append(text.data() + run, i - run);
    out->append(entity);
    run = i + 1;
  }
  out->append(text.data() + run, text.size() - run);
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
