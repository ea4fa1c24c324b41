// qvhelper.Crypt: obscures text with a key by a character-wise exclusive or.
#pragma once

#include <string>

#include "qv/object.h"
#include "qv/variant.h"

namespace qvhelper {

// EnCrypt and DeCrypt are the same operation: input character i (counting
// from 1) is combined with key character (i mod m) + 1 by the exclusive or of
// their Windows-1252 codes, so values enciphered by the Windows application
// decipher the same. Characters outside Windows-1252 count as "?". An empty
// key returns the input unchanged. The result is a Variant holding text and
// may contain NUL characters.
class _Crypt : public qv::Object {
 public:
  static constexpr qv::Guid kIID = qv::MakeGuid("{5B0F3C21-7A11-4C62-8E90-2D4C0A5E0104}");
  static const qv::InterfaceInfo& Describe();

  virtual qv::Variant EnCrypt(const std::string& vstrUnencrypted,
                              const std::string& vstrEncryptKey) = 0;
  virtual qv::Variant DeCrypt(const std::string& vstrEncrypted,
                              const std::string& vstrEncryptKey) = 0;
};

}  // namespace qvhelper
