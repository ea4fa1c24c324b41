#include "utilities/crypt.h"

#include "qv/dispatch.h"
#include "qv/text.h"
#include "utilities/windows_1252.h"

namespace qvhelper {

const qv::InterfaceInfo& _Crypt::Describe() {
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<_Crypt>("_Crypt")
          .Method<&_Crypt::EnCrypt>("EnCrypt", {"vstrUnencrypted", "vstrEncryptKey"})
          .Method<&_Crypt::DeCrypt>("DeCrypt", {"vstrEncrypted", "vstrEncryptKey"})
          .Build();
  return info;
}

std::string Crypt::Apply(const std::string& input, const std::string& key) {
  if (key.empty()) return input;
  const std::u32string k = qv::text::ToUtf32(key);
  const size_t m = k.size();
  std::string out;
  out.reserve(input.size());
  size_t i = 1;  // positions count from 1
  for (size_t pos = 0; pos < input.size(); ++i) {
    const uint8_t a = ToWindows1252(qv::text::NextCodePoint(input, &pos));
    const uint8_t b = ToWindows1252(k[i % m]);  // key position (i mod m) + 1, zero-based here
    qv::text::AppendUtf8(&out, FromWindows1252(static_cast<uint8_t>(a ^ b)));
  }
  return out;
}

qv::Variant Crypt::EnCrypt(const std::string& vstrUnencrypted, const std::string& vstrEncryptKey) {
  return qv::Variant(Apply(vstrUnencrypted, vstrEncryptKey));
}

qv::Variant Crypt::DeCrypt(const std::string& vstrEncrypted, const std::string& vstrEncryptKey) {
  return qv::Variant(Apply(vstrEncrypted, vstrEncryptKey));
}

}  // namespace qvhelper
