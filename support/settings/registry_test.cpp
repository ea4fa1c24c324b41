#include "settings/registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "qv/dispatch.h"
#include "registry/registry.h"
#include "settings/settings_testing.h"
#include "testing/errors.h"

namespace qvhelper {
namespace {

using testing::SettingsTest;

constexpr const char* kKey = "Software\\Quorvel\\Test";

// The stored type and bytes of a value, read past the class.
struct Raw {
  registry::DWORD type = 0;
  std::string bytes;
  bool found = false;
  bool operator==(const Raw&) const = default;
};

Raw Stored(registry::HKEY root, const std::string& key, const std::string& name) {
  registry::UniqueKey k;
  Raw r;
  if (registry::RegOpenKeyEx(root, key, 0, registry::KEY_READ, k.put()) != 0) return r;
  r.found = registry::ReadValue(k.get(), name, &r.type, &r.bytes) == 0;
  return r;
}

void Store(const std::string& name, registry::DWORD type, const std::string& bytes) {
  registry::UniqueKey k;
  ASSERT_EQ(registry::RegCreateKeyEx(registry::HKEY_CURRENT_USER, kKey, 0, registry::KEY_ALL_ACCESS,
                                     k.put()),
            0);
  ASSERT_EQ(registry::RegSetValueEx(k.get(), name, type, reinterpret_cast<const uint8_t*>(bytes.data()),
                                    static_cast<registry::DWORD>(bytes.size())),
            0);
}

Registry& At(Registry& r, const std::string& name, int32_t type) {
  r.put_ClassKey(HKEY_CURRENT_USER);
  r.put_SectionKey(kKey);
  r.put_ValueKey(name);
  r.put_ValueType(type);
  return r;
}

constexpr auto ErrorOf = testing_support::ErrorRaisedBy;

TEST_F(SettingsTest, AFreshRegistryObjectHasNoRoot) {
  Registry r;
  r.put_Default(qv::Variant("fallback"));
  EXPECT_EQ(r.get_Value(), qv::Variant("fallback"));
  EXPECT_EQ(r.get_KeyExists(), qv::False);
  Registry fresh;
  EXPECT_TRUE(fresh.get_Value().is_empty());
  r.put_SectionKey("Software\\X");
  const qv::Error e = ErrorOf([&] { r.CreateKey(); });
  EXPECT_EQ(e.number(), 26001);
  EXPECT_EQ(e.source(), "qvhelper.cRegistry");
  EXPECT_EQ(e.description(), "Failed to create registry Key: 'Software\\X");
}

TEST_F(SettingsTest, WritesByValueTypeAndReadsByStoredType) {
  setenv("QV_SETTINGS_TEST", "expanded", 1);
  struct Case {
    const char* what;
    int32_t value_type;
    qv::Variant in;
    Raw stored;       // type and bytes after the write
    qv::Variant out;  // what Value reads back
    int32_t type_after_read;
  };
  const qv::ByteArray three{{1, 2, 255}, 0};
  const Case cases[] = {
      {"text", REG_SZ, qv::Variant("abc"), {REG_SZ, std::string("abc\0", 4), true}, qv::Variant("abc"), REG_SZ},
      {"a reference makes it expandable", REG_SZ, qv::Variant("%QV_SETTINGS_TEST%\\x"),
       {REG_EXPAND_SZ, std::string("%QV_SETTINGS_TEST%\\x\0", 21), true}, qv::Variant("expanded\\x"),
       REG_EXPAND_SZ},
      {"an unknown reference stays", REG_SZ, qv::Variant("%QV_NOT_SET%"),
       {REG_EXPAND_SZ, std::string("%QV_NOT_SET%\0", 13), true}, qv::Variant("%QV_NOT_SET%"), REG_EXPAND_SZ},
      {"one percent sign", REG_EXPAND_SZ, qv::Variant("50%"), {REG_SZ, std::string("50%\0", 4), true},
       qv::Variant("50%"), REG_SZ},
      {"two adjacent percent signs", REG_EXPAND_SZ, qv::Variant("a%%b"),
       {REG_SZ, std::string("a%%b\0", 5), true}, qv::Variant("a%%b"), REG_SZ},
      {"a number as text", REG_SZ, qv::Variant(int32_t{42}), {REG_SZ, std::string("42\0", 3), true},
       qv::Variant("42"), REG_SZ},
      {"an integer as a DWORD", REG_DWORD, qv::Variant(int16_t{5}),
       {REG_DWORD, std::string("\x05\0\0\0", 4), true}, qv::Variant(int32_t{5}), REG_DWORD},
      {"big-endian is stored little-endian", REG_DWORD_BIG_ENDIAN, qv::Variant(int32_t{258}),
       {REG_DWORD, std::string("\x02\x01\0\0", 4), true}, qv::Variant(int32_t{258}), REG_DWORD},
      {"a negative DWORD", REG_DWORD, qv::Variant(int32_t{-2}), {REG_DWORD, "\xfe\xff\xff\xff", true},
       qv::Variant(int32_t{-2}), REG_DWORD},
      {"bytes", REG_BINARY, qv::Variant(three), {REG_BINARY, "\x01\x02\xff", true}, qv::Variant(three),
       REG_BINARY},
  };
  int i = 0;
  for (const Case& c : cases) {
    Registry r;
    const std::string name = "v" + std::to_string(i++);
    At(r, name, c.value_type).put_Value(c.in);
    EXPECT_EQ(Stored(registry::HKEY_CURRENT_USER, kKey, name), c.stored) << c.what;
    Registry reader;
    EXPECT_EQ(At(reader, name, REG_NONE).get_Value(), c.out) << c.what;
    EXPECT_EQ(reader.get_ValueType(), c.type_after_read) << c.what;
  }
  unsetenv("QV_SETTINGS_TEST");
}

TEST_F(SettingsTest, DwordWritesIgnoreValuesThatAreNotIntegers) {
  Registry r;
  for (const qv::Variant& v : {qv::Variant("5"), qv::Variant(5.0), qv::Variant(), qv::Variant(qv::True)}) {
    At(r, "d", REG_DWORD).put_Value(v);
    At(r, "b", REG_DWORD_BIG_ENDIAN).put_Value(v);
  }
  EXPECT_FALSE(Stored(registry::HKEY_CURRENT_USER, kKey, "d").found);
  EXPECT_FALSE(Stored(registry::HKEY_CURRENT_USER, kKey, "b").found);
  EXPECT_EQ(r.get_KeyExists(), qv::True);  // the key itself was made
}

TEST_F(SettingsTest, ReadsEveryStoredType) {
  Store("be", registry::REG_DWORD_BIG_ENDIAN, std::string("\0\0\x01\x02", 4));
  Store("multi", registry::REG_MULTI_SZ, std::string("a\0b\0\0", 5));
  Store("none", registry::REG_NONE, "xy");
  Store("empty", registry::REG_SZ, "");
  Store("qword", registry::REG_QWORD, std::string(8, '\1'));
  struct Case {
    const char* name;
    qv::Variant want;
  };
  const Case cases[] = {
      {"be", qv::Variant(int32_t{258})},
      {"multi", qv::Variant(std::string("a\0b\0", 4))},
      {"none", qv::Variant(qv::ByteArray{{'x', 'y'}, 0})},
      {"empty", qv::Variant("")},
      {"qword", qv::Variant(qv::ByteArray{std::vector<uint8_t>(8, 1), 0})},
  };
  for (const Case& c : cases) {
    Registry r;
    EXPECT_EQ(At(r, c.name, REG_SZ).get_Value(), c.want) << c.name;
  }
  Registry r;
  At(r, "missing", REG_SZ).put_Default(qv::Variant(int32_t{7}));
  EXPECT_EQ(r.get_Value(), qv::Variant(int32_t{7}));
  EXPECT_EQ(r.get_ValueType(), REG_SZ);  // unchanged by a failed read
}

TEST_F(SettingsTest, RaisesTheDocumentedErrors) {
  struct Case {
    const char* what;
    std::function<void(Registry&)> call;
    int32_t number;
    const char* source;
    const char* description;
  };
  const Case cases[] = {
      {"delete a missing key", [](Registry& r) { r.put_SectionKey("Nope"); r.DeleteKey(); }, 26001,
       "qvhelper.cRegistry", "Failed to delete registry Key: '-2147483647',Section: 'Nope"},
      {"delete a key with subkeys",
       [](Registry& r) { r.put_SectionKey("Software\\Quorvel"); r.DeleteKey(); }, 26001,
       "qvhelper.cRegistry", "Failed to delete registry Key: '-2147483647',Section: 'Software\\Quorvel"},
      {"delete a value of a missing key",
       [](Registry& r) { r.put_SectionKey("Nope"); r.DeleteValue(); }, 26001, "qvhelper.cRegistry",
       "Failed to open key '-2147483647',Section: 'Nope' for delete access"},
      {"delete a missing value", [](Registry& r) { r.put_ValueKey("nothing"); r.DeleteValue(); }, 26001,
       "qvhelper.cRegistry",
       "Failed to delete registry Key: '-2147483647',Section: 'Software\\Quorvel\\Test',Key: 'nothing"},
      {"write with no root",
       [](Registry& r) { r.put_ClassKey(0); r.put_Value(qv::Variant("x")); }, 26001,
       "qvhelper.cRegistry",
       "Failed to set registry value Key: '0',Section: 'Software\\Quorvel\\Test',Key: 'v' to value: 'x'"},
      {"binary that is not bytes",
       [](Registry& r) { r.put_ValueType(REG_BINARY); r.put_Value(qv::Variant("x")); }, 26001, "", ""},
      {"a type it cannot write",
       [](Registry& r) { r.put_ValueType(REG_MULTI_SZ); r.put_Value(qv::Variant("x")); }, -2147194455,
       "qvhelper.cRegistry",
       "Failed to set registry value Key: '-2147483647',Section: 'Software\\Quorvel\\Test',Key: 'v' to "
       "value: 'x'"},
      {"bytes shown as hex in the message",
       [](Registry& r) { r.put_ValueType(REG_NONE); r.put_Value(qv::Variant(qv::ByteArray{{0xAB}, 0})); },
       -2147194455, "qvhelper.cRegistry",
       "Failed to set registry value Key: '-2147483647',Section: 'Software\\Quorvel\\Test',Key: 'v' to "
       "value: 'AB'"},
  };
  for (const Case& c : cases) {
    Registry r;
    At(r, "v", REG_SZ).put_Value(qv::Variant("stored"));
    const qv::Error e = ErrorOf([&] { c.call(r); });
    EXPECT_EQ(e.number(), c.number) << c.what;
    EXPECT_EQ(e.source(), c.source) << c.what;
    EXPECT_EQ(e.description(), c.description) << c.what;
  }
  // Fields keep their values after an error; the stored value is intact.
  Registry r;
  At(r, "v", REG_BINARY);
  ErrorOf([&] { r.put_Value(qv::Variant("x")); });
  EXPECT_EQ(r.get_ValueType(), REG_BINARY);
  EXPECT_EQ(r.get_SectionKey(), kKey);
  EXPECT_EQ(At(r, "v", REG_SZ).get_Value(), qv::Variant("stored"));
}

TEST_F(SettingsTest, ADamagedRegistryFileIsNamedInTheError) {
  ASSERT_EQ(mkdir(registry_dir().c_str(), 0700), 0);
  const std::string hive = registry_dir() + "/hkcu.sqlite";
  testing_support::WriteFile(hive, std::string(4096, 'z'));
  Registry r;
  At(r, "v", REG_SZ).put_Default(qv::Variant("default"));
  EXPECT_EQ(r.get_Value(), qv::Variant("default"));
  const qv::Error e = ErrorOf([&] { r.put_Value(qv::Variant("x")); });
  EXPECT_EQ(e.number(), 26001);
  EXPECT_EQ(e.description().rfind("Failed to set registry value Key: '-2147483647'", 0), 0u);
  EXPECT_NE(e.description().find("(registry hive " + hive + ": "), std::string::npos) << e.description();
  EXPECT_EQ(testing_support::ReadFile(hive), std::string(4096, 'z'));
}

TEST_F(SettingsTest, MachineNamesAreStoredWithTheirPrefix) {
  struct Case {
    const char* in;
    const char* stored;
  };
  const Case cases[] = {{"ab", ""}, {"", ""}, {"abc", "\\\\abc"}, {"\\\\server", "\\\\server"},
                        {"\\\\", ""}, {"\\\\x", "\\\\x"}};
  for (const Case& c : cases) {
    Registry r;
    r.put_Machine("previous");
    r.put_Machine(c.in);
    EXPECT_EQ(r.get_Machine(), c.stored) << c.in;
  }
  // A remote registry cannot be reached: reads give Default, writes
  // nothing, neither raises; other operations stay local.
  Registry r;
  At(r, "v", REG_SZ).put_Value(qv::Variant("local"));
  r.put_Machine("server");
  r.put_Default(qv::Variant("remote default"));
  EXPECT_EQ(r.get_Value(), qv::Variant("remote default"));
  r.put_Value(qv::Variant("changed"));
  EXPECT_EQ(r.get_KeyExists(), qv::True);
  r.put_Machine("");
  EXPECT_EQ(r.get_Value(), qv::Variant("local"));
}

TEST_F(SettingsTest, EnumeratesNamesFromIndexOne) {
  Registry r;
  for (const char* v : {"first", "Second", "third"}) At(r, v, REG_SZ).put_Value(qv::Variant(v));
  for (const char* sub : {"b", "A", "c"}) {
    r.put_SectionKey(std::string(kKey) + "\\" + sub);
    r.CreateKey();
  }
  r.put_SectionKey(kKey);
  qv::Variant names("stale");
  int32_t count = -1;
  EXPECT_EQ(r.EnumerateValues(names, count), qv::True);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(names, qv::MakeStringArray({"first", "Second", "third"}, 1));
  EXPECT_EQ(r.EnumerateSections(names, count), qv::True);
  EXPECT_EQ(names, qv::MakeStringArray({"A", "b", "c"}, 1));
  EXPECT_EQ(count, 3);

  // A missing key: True, none, and an array without bounds.
  r.put_SectionKey("Software\\Missing");
  EXPECT_EQ(r.EnumerateSections(names, count), qv::True);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(names, qv::Variant(qv::VariantArray{{}, 0, false}));
  EXPECT_EQ(r.EnumerateValues(names, count), qv::True);
  EXPECT_EQ(count, 0);

  // A subkey name of 255 characters ends the list there.
  for (const std::string& sub : {std::string("a"), std::string(255, 'b'), std::string("c")}) {
    r.put_SectionKey("Software\\Long\\" + sub);
    r.CreateKey();
  }
  r.put_SectionKey("Software\\Long");
  r.EnumerateSections(names, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(names, qv::MakeStringArray({"a"}, 1));

  // Late bound, the caller's variables receive the results.
  std::vector<qv::Variant> args{qv::Variant(), qv::Variant(int32_t{9})};
  r.put_SectionKey(kKey);
  qv::Invoke(r, "EnumerateValues", qv::kMethod, args);
  EXPECT_EQ(args[1], qv::Variant(int32_t{3}));
  EXPECT_EQ(args[0].ToVariantArray().lbound, 1);
}

TEST_F(SettingsTest, WritesADocumentClassUnderBothClassRoots) {
  Registry r;
  r.CreateEXEAssociation("  C:\\App\\app.exe ", "Abc.Document", "Abc document", "abc", "&Open", qv::False,
                         "&Print", qv::False, "&New", qv::False, "", -1);
  const std::string quoted = "\"C:\\App\\app.exe\"";
  struct Entry {
    const char* key;
    std::string text;
  };
  const Entry written[] = {
      {".abc", "Abc.Document"},
      {"Abc.Document", "Abc document"},
      {"Abc.Document\\shell\\open", "&Open"},
      {"Abc.Document\\shell\\open\\command", quoted + " \"%1\""},
  };
  for (const Entry& e : written) {
    for (const std::string& key :
         {std::string(e.key), std::string("SOFTWARE\\Classes\\") + e.key}) {
      const registry::HKEY root =
          key.rfind("SOFTWARE", 0) == 0 ? registry::HKEY_LOCAL_MACHINE : registry::HKEY_CLASSES_ROOT;
      EXPECT_EQ(Stored(root, key, ""), (Raw{REG_SZ, e.text + '\0', true})) << key;
    }
  }
  for (const char* absent : {"Abc.Document\\shell\\print", "Abc.Document\\shell\\add",
                             "Abc.Document\\shell\\new", "Abc.Document\\DefaultIcon"})
    EXPECT_FALSE(Stored(registry::HKEY_CLASSES_ROOT, absent, "").found) << absent;
  EXPECT_EQ(r.get_ClassKey(), HKEY_LOCAL_MACHINE);
  EXPECT_EQ(r.get_ValueKey(), "");

  // Every verb, default texts, an icon, and a path already quoted.
  r.CreateEXEAssociation("\"/opt/app\"", "Xyz.File", "", "xyz", "", qv::True, "", qv::True, "",
                         qv::True, "", 2);
  const Entry more[] = {
      {"Xyz.File\\shell\\open", "&Open"},
      {"Xyz.File\\shell\\print", "&Print"},
      {"Xyz.File\\shell\\print\\command", "\"/opt/app\" /p \"%1\""},
      {"Xyz.File\\shell\\add", "&Install xyz"},
      {"Xyz.File\\shell\\add\\command", "\"/opt/app\" /a \"%1\""},
      {"Xyz.File\\shell\\new", "&New"},
      {"Xyz.File\\shell\\new\\command", "\"/opt/app\" /n \"%1\""},
      {"Xyz.File\\DefaultIcon", "\"/opt/app\",2"},
  };
  for (const Entry& e : more)
    EXPECT_EQ(Stored(registry::HKEY_CLASSES_ROOT, e.key, ""), (Raw{REG_SZ, e.text + '\0', true})) << e.key;

  // Late bound, the optional arguments take their defaults.
  std::vector<qv::Variant> args{qv::Variant("/bin/app"), qv::Variant("Late.Doc"), qv::Variant("d"),
                                qv::Variant("late")};
  qv::Invoke(r, "CreateEXEAssociation", qv::kMethod, args);
  EXPECT_EQ(Stored(registry::HKEY_CLASSES_ROOT, "Late.Doc\\shell\\open", ""),
            (Raw{REG_SZ, std::string("&Open\0", 6), true}));
  EXPECT_FALSE(Stored(registry::HKEY_CLASSES_ROOT, "Late.Doc\\DefaultIcon", "").found);
}

TEST_F(SettingsTest, AddsVerbsToAnExistingClassOnly) {
  Registry r;
  r.CreateEXEAssociation("/bin/app", "Abc.Document", "Abc", "abc", "", qv::False, "", qv::False, "",
                         qv::False, "", -1);
  auto items = [](std::vector<qv::Variant> v, int32_t lbound = 0) {
    return qv::Variant(qv::VariantArray{std::move(v), lbound, true});
  };
  struct Case {
    const char* what;
    qv::Variant items;
    int32_t number;
  };
  const Case bad[] = {
      {"4 items", items({"a", "b", "c", "d"}), -2147194452},
      {"no bounds", qv::Variant(qv::VariantArray{{}, 0, false}), -2147194452},
      {"not an array", qv::Variant("x"), -2147194452},
      // From 1, three items count as four.
      {"three from 1", items({"a", "b", "c"}, 1), -2147194452},
  };
  r.put_ClassKey(HKEY_CLASSES_ROOT);
  for (const Case& c : bad) {
    qv::Variant v = c.items;
    const qv::Error e = ErrorOf([&] { r.CreateAdditionalEXEAssociations("Abc.Document", v); });
    EXPECT_EQ(e.number(), c.number) << c.what;
    EXPECT_EQ(e.description(),
              "Invalid parameter list passed to CreateAdditionalEXEAssociations - expected "
              "Name/Text/Command")
        << c.what;
  }
  EXPECT_FALSE(Stored(registry::HKEY_CLASSES_ROOT, "Abc.Document\\shell\\a", "").found);

  qv::Variant none = items({});
  r.CreateAdditionalEXEAssociations("Abc.Document", none);  // writes nothing, raises nothing
  qv::Variant good = items({"edit", "&Edit", "app -e %1", "view", "&View", "app -v %1"});
  const qv::Error missing = ErrorOf([&] { r.CreateAdditionalEXEAssociations("No.Class", good); });
  EXPECT_EQ(missing.number(), -2147194451);
  EXPECT_EQ(missing.description(),
            "Error - attempt to create additional associations before class defined.");

  r.put_ClassKey(HKEY_CLASSES_ROOT);
  r.CreateAdditionalEXEAssociations("Abc.Document", good);
  EXPECT_EQ(Stored(registry::HKEY_CLASSES_ROOT, "Abc.Document\\shell\\view\\command", ""),
            (Raw{REG_SZ, std::string("app -v %1\0", 10), true}));
  EXPECT_EQ(Stored(registry::HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Abc.Document\\shell\\edit", ""),
            (Raw{REG_SZ, std::string("&Edit\0", 6), true}));
}

TEST_F(SettingsTest, ValueExSetsTheFieldsFirst) {
  Registry r;
  int32_t root = HKEY_CURRENT_USER, type = REG_SZ;
  std::string section = kKey, name = "ex";
  qv::Variant fallback("fallback");
  r.put_ValueEx(root, section, name, type, fallback, qv::Variant(""));  // empty text: Default
  EXPECT_EQ(r.get_ValueEx(root, section, name, type, fallback), qv::Variant("fallback"));
  r.put_ValueEx(root, section, name, type, fallback, qv::Variant("given"));
  EXPECT_EQ(r.get_ValueEx(root, section, name, type, fallback), qv::Variant("given"));
  EXPECT_EQ(r.get_ValueKey(), "ex");
  std::string other = "absent";
  EXPECT_EQ(r.get_ValueEx(root, section, other, type, fallback), qv::Variant("fallback"));
}

TEST_F(SettingsTest, LocalAppDataFolderIsTheXdgDataFolder) {
  Registry r;
  EXPECT_EQ(r.GetLocalAppDataFolderPath(), data_dir());
  struct stat st;
  EXPECT_EQ(stat(data_dir().c_str(), &st), 0);
}

TEST(RegistryInterfaceTest, MembersStandInTheirDocumentedOrder) {
  std::vector<std::string> names;
  for (const qv::MemberInfo& m : _Registry::Describe().members())
    names.push_back(m.name + (m.kind == qv::kPropertyPut ? "=" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{
                       "GetLocalAppDataFolderPath", "Machine", "Machine=", "KeyExists", "CreateKey",
                       "DeleteKey", "DeleteValue", "Value", "Value=", "EnumerateValues",
                       "EnumerateSections", "CreateEXEAssociation", "CreateAdditionalEXEAssociations",
                       "ValueType", "ValueType=", "ClassKey", "ClassKey=", "SectionKey", "SectionKey=",
                       "ValueKey", "ValueEx", "ValueEx=", "ValueKey=", "Default", "Default="}));
}

}  // namespace
}  // namespace qvhelper
