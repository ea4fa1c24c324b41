// Crypt: the qvhelper.Crypt class.
#pragma once

#include "qvhelper/crypt.h"

namespace qvhelper {

class Crypt final : public qv::Implements<_Crypt> {
 public:
  qv::Variant EnCrypt(const std::string& vstrUnencrypted,
                      const std::string& vstrEncryptKey) override;
  qv::Variant DeCrypt(const std::string& vstrEncrypted,
                      const std::string& vstrEncryptKey) override;

  // The cipher itself: EnCrypt and DeCrypt are both this operation.
  static std::string Apply(const std::string& input, const std::string& key);
};

}  // namespace qvhelper
