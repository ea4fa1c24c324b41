// Registry: the qvhelper.Registry class.
#pragma once

#include <string>

#include "qvhelper/registry.h"

namespace qvhelper {

class Registry final : public qv::Implements<_Registry> {
 public:
  std::string GetLocalAppDataFolderPath() override;
  std::string get_Machine() override { return machine_; }
  void put_Machine(const std::string& vstrMachine) override;
  qv::Bool get_KeyExists() override;
  qv::Bool CreateKey() override;
  qv::Bool DeleteKey() override;
  qv::Bool DeleteValue() override;
  qv::Variant get_Value() override;
  void put_Value(const qv::Variant& vValue) override;
  qv::Bool EnumerateValues(qv::Variant& sKeyNames, int32_t& iKeyCount) override;
  qv::Bool EnumerateSections(qv::Variant& sSect, int32_t& iSectCount) override;
  void CreateEXEAssociation(const std::string& sExePath, const std::string& sClassName,
                            const std::string& sClassDescription, const std::string& sAssociation,
                            const std::string& sOpenMenuText, qv::Bool bSupportPrint,
                            const std::string& sPrintMenuText, qv::Bool bSupportNew,
                            const std::string& sNewMenuText, qv::Bool bSupportInstall,
                            const std::string& sInstallMenuText,
                            int32_t lDefaultIconIndex) override;
  void CreateAdditionalEXEAssociations(const std::string& sClassName, qv::Variant& vItems) override;
  int32_t get_ValueType() override { return value_type_; }
  void put_ValueType(int32_t v) override { value_type_ = v; }
  int32_t get_ClassKey() override { return class_key_; }
  void put_ClassKey(int32_t v) override { class_key_ = v; }
  std::string get_SectionKey() override { return section_key_; }
  void put_SectionKey(const std::string& v) override { section_key_ = v; }
  std::string get_ValueKey() override { return value_key_; }
  qv::Variant get_ValueEx(int32_t& ClassKey, std::string& SectionKey, std::string& ValueKey,
                          int32_t& ValueType, qv::Variant& Default) override;
  void put_ValueEx(int32_t& ClassKey, std::string& SectionKey, std::string& ValueKey,
                   int32_t& ValueType, qv::Variant& Default, const qv::Variant& vNewValue) override;
  void put_ValueKey(const std::string& v) override { value_key_ = v; }
  qv::Variant get_Default() override { return default_; }
  void put_Default(const qv::Variant& v) override { default_ = v; }

 private:
  // Writes `text` as the default value of `section` under both class roots.
  void WriteBothClassRoots(const std::string& section, const std::string& text);
  std::string WriteFailure(const qv::Variant& value) const;

  int32_t class_key_ = 0;
  std::string section_key_;
  std::string value_key_;
  int32_t value_type_ = REG_NONE;
  qv::Variant default_;
  std::string machine_;
};

}  // namespace qvhelper
