#include "registry/reg_file.h"

#include <map>
#include <tuple>

#include "registry/registry_testing.h"

namespace registry {
namespace {

using testing::Get;
using testing::RegistryTest;
using testing::SetText;
using testing::Stored;
using testing::Sz;

const std::string kFixture = std::string(QV_TEST_DATA) + "/windows_export.reg";

// Everything below a key: "path|value name" -> value ("path|" alone for a key).
std::map<std::string, Stored> Dump(HKEY root, const std::string& key) {
  std::map<std::string, Stored> out;
  UniqueKey k;
  if (RegOpenKeyEx(root, key, 0, KEY_READ, k.put()) != ERROR_SUCCESS) return out;
  out[key + "|"] = Stored{0, ""};
  for (DWORD i = 0;; ++i) {
    std::string name;
    DWORD cch = kMaxValueNameLength + 1, type = 0, size = 0;
    if (RegEnumValue(k.get(), i, &name, &cch, &type, nullptr, &size) != ERROR_SUCCESS) break;
    out[key + "|" + name] = *Get(root, key, name);
  }
  for (DWORD i = 0;; ++i) {
    std::string name;
    DWORD cch = 256;
    if (RegEnumKeyEx(k.get(), i, &name, &cch) != ERROR_SUCCESS) break;
    out.merge(Dump(root, key.empty() ? name : key + "\\" + name));
  }
  return out;
}

std::string Utf16(const std::string& ascii_or_utf8);

TEST(KeyNameTest, ParsesShortAndLongRootNames) {
  struct Case {
    const char* text;
    HKEY root;
    const char* sub;
  };
  const Case cases[] = {
      {"HKCU\\Software\\Quorvel", HKEY_CURRENT_USER, "Software\\Quorvel"},
      {"hkey_current_user\\X", HKEY_CURRENT_USER, "X"},
      {"HKLM", HKEY_LOCAL_MACHINE, ""},
      {"HKEY_CLASSES_ROOT\\.abc", HKEY_CLASSES_ROOT, ".abc"},
      {"hkcr\\CLSID", HKEY_CLASSES_ROOT, "CLSID"},
      {"HKU\\.DEFAULT", HKEY_USERS, ".DEFAULT"},
      {"HKEY_USERS", HKEY_USERS, ""},
  };
  for (const Case& c : cases) {
    HKEY root = 0;
    std::string sub;
    ASSERT_TRUE(ParseKeyName(c.text, &root, &sub)) << c.text;
    EXPECT_EQ(root, c.root) << c.text;
    EXPECT_EQ(sub, c.sub) << c.text;
  }
  HKEY root;
  std::string sub;
  for (const char* bad : {"", "HKCUX\\a", "Software\\Quorvel", "HKEY_CURRENT_CONFIG"})
    EXPECT_FALSE(ParseKeyName(bad, &root, &sub)) << bad;
  EXPECT_STREQ(RootName(HKEY_LOCAL_MACHINE), "HKEY_LOCAL_MACHINE");
}

TEST_F(RegistryTest, ImportsAFileExportedOnWindows) {
  std::string error;
  ASSERT_EQ(ImportRegFile(kFixture, &error), ERROR_SUCCESS) << error;
  const std::string key = "Software\\Quorvel\\Default";
  struct Case {
    const char* name;
    Stored want;
  };
  const Case cases[] = {
      {"", {REG_SZ, Sz("Quorvel settings")}},
      {"WebResponseProtocol", {REG_SZ, Sz("FTP")}},
      {"AnonymousRespondentCount", {REG_DWORD, std::string("\x2a\0\0\0", 4)}},
      {"ErrorLogFileName", {REG_SZ, Sz("Logs\\Error.log")}},
      {"Greeting", {REG_SZ, Sz("Zoë says \"hello\" – 日本")}},
      {"Empty", {REG_SZ, Sz("")}},
      {"Binary", {REG_BINARY, std::string("\x00\x01\x7f\x80\xff", 5)}},
      // Text in hex(2) and hex(7) is UTF-16 in the file, UTF-8 in the store.
      {"LogPath", {REG_EXPAND_SZ, Sz("%USERPROFILE%\\Quorvel\\Zoë")}},
      {"Servers", {REG_MULTI_SZ, std::string("a.example\0b.example\0\0", 21)}},
      {"Big", {11, "\x01\x02\x03\x04\x05\x06\x07\x08"}},
      {"BigEndian", {REG_DWORD_BIG_ENDIAN, std::string("\0\0\x01\x02", 4)}},
      {"Nothing", {REG_NONE, ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(HKEY_CURRENT_USER, key, c.name), c.want) << c.name;
  EXPECT_EQ(Get(HKEY_CURRENT_USER, key, "Long")->bytes.size(), 64u);
  EXPECT_EQ(Get(HKEY_CLASSES_ROOT, ".abc", ""), (Stored{REG_SZ, Sz("Abc.Document")}));
  UniqueKey k;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, key + "\\Empty Key", 0, KEY_READ, k.put()), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ExportsWhatWindowsWrites) {
  std::string error;
  ASSERT_EQ(ImportRegFile(kFixture, &error), ERROR_SUCCESS) << error;
  const auto user = Dump(HKEY_CURRENT_USER, "Software\\Quorvel");
  const auto classes = Dump(HKEY_CLASSES_ROOT, ".abc");

  // Both formats carry every value back unchanged into an empty registry.
  for (RegFormat format : {RegFormat::kVersion5, RegFormat::kRegedit4}) {
    const std::string a = dir() + "/user.reg", b = dir() + "/classes.reg";
    ASSERT_EQ(ExportRegFile(HKEY_CURRENT_USER, "Software\\Quorvel", a, format, &error), ERROR_SUCCESS)
        << error;
    ASSERT_EQ(ExportRegFile(HKEY_CLASSES_ROOT, ".abc", b, format, &error), ERROR_SUCCESS) << error;
    setenv("QV_REGISTRY_DIR", testing_support::MakeTempDir("registry-again").c_str(), 1);
    ASSERT_EQ(ImportRegFile(a, &error), ERROR_SUCCESS) << error;
    ASSERT_EQ(ImportRegFile(b, &error), ERROR_SUCCESS) << error;
    EXPECT_EQ(Dump(HKEY_CURRENT_USER, "Software\\Quorvel"), user);
    EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, ".abc"), classes);
    if (format == RegFormat::kRegedit4) {
      EXPECT_EQ(testing_support::ReadFile(b),
                "REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\.abc]\r\n@=\"Abc.Document\"\r\n\r\n");
    }
  }

  // The version 5 export of the user's part is the Windows file's own text.
  const std::string fixture = testing_support::ReadFile(kFixture);
  const std::string cut = Utf16("[HKEY_LOCAL_MACHINE");
  const std::string exported = dir() + "/again.reg";
  ASSERT_EQ(ExportRegFile(HKEY_CURRENT_USER, "Software\\Quorvel", exported, RegFormat::kVersion5,
                          &error),
            ERROR_SUCCESS);
  EXPECT_EQ(testing_support::ReadFile(exported), fixture.substr(0, fixture.find(cut)));

  EXPECT_EQ(ExportRegFile(HKEY_CURRENT_USER, "Software\\Nothing", exported, RegFormat::kVersion5,
                          &error),
            ERROR_FILE_NOT_FOUND);
}

std::string Utf16(const std::string& s) {
  std::string out;
  for (char c : s) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST_F(RegistryTest, ImportsDeletionsAndRegedit4Text) {
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "Old\\Sub", "v", "x"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "Keep", "gone", "x"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "Keep", "stays", "x"), ERROR_SUCCESS);
  // An 8-bit file that is not UTF-8 is Windows-1252 text ("Zoë", "€").
  const std::string file =
      "REGEDIT4\n\n"
      "; a comment\n"
      "[-HKEY_CURRENT_USER\\Old]\n"
      "[-HKEY_CURRENT_USER\\NeverThere]\n"
      "[HKEY_CURRENT_USER\\Keep]\n"
      "\"gone\"=-\n"
      "\"missing\"=-\n"
      "\"name\"=\"Zo\xeb \x80\"\n"
      "\"path\"=\"C:\\temp\"\n"
      "\"x\"=hex(2):25,41,25,00\n"
      "\"d\"=dword:2A\n";
  std::string error;
  ASSERT_EQ(ImportRegText(file, &error), ERROR_SUCCESS) << error;
  UniqueKey k;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Old", 0, KEY_READ, k.put()), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(Get(HKEY_CURRENT_USER, "Keep", "gone"));
  EXPECT_TRUE(Get(HKEY_CURRENT_USER, "Keep", "stays"));
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Keep", "name"), (Stored{REG_SZ, Sz("Zoë €")}));
  // A backslash that escapes nothing stays as written.
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Keep", "path"), (Stored{REG_SZ, Sz("C:\\temp")}));
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Keep", "x"), (Stored{REG_EXPAND_SZ, Sz("%A%")}));
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Keep", "d"), (Stored{REG_DWORD, std::string("\x2a\0\0\0", 4)}));

  // Marked as UTF-8 but not UTF-8: read as 8-bit text too, so the store
  // never holds a name that would not export and import back the same.
  ASSERT_EQ(ImportRegText("\xEF\xBB\xBFREGEDIT4\r\n[HKEY_CURRENT_USER\\Zo\xeb]\r\n"
                          "\"\xc3\xbc\"=\"\xc3y\"\r\n",
                          &error),
            ERROR_SUCCESS)
      << error;
  // The whole file is one encoding: "\xc3\xbc" is "Ã¼" here, not "ü".
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Zoë", "Ã¼"), (Stored{REG_SZ, Sz("Ãy")}));
}

TEST_F(RegistryTest, AMalformedLineAbortsTheWholeImport) {
  const std::string good =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Imported]\r\n"
      "\"first\"=\"written only if all is well\"\r\n"
      "[HKEY_LOCAL_MACHINE\\Imported]\r\n"
      "@=dword:00000001\r\n";
  struct Case {
    std::string tail;
    int line;
    const char* why;
  };
  const Case cases[] = {
      {"\"v\"=dword:123456789\r\n", 7, "dword"},
      {"\"v\"=hex:01,zz\r\n", 7, "hex byte"},
      {"\"v\"=hex:01,\\\r\n", 7, "past the end"},
      {"\"v\"=hex:01,\\\r\n\r\n\"w\"=\"x\"\r\n", 7, "past the end"},
      {"\"v\"=\"unterminated\r\n", 7, "closing quote"},
      {"\"v\"=\"a\" trailing\r\n", 7, "after the closing quote"},
      {"\"v\"=maybe\r\n", 7, "unrecognized"},
      {"\"v\" \"w\"\r\n", 7, "\"=\""},
      {"v=\"x\"\r\n", 7, "expected a value"},
      {"[HKEY_NOWHERE\\X]\r\n", 7, "root key"},
      {"[HKEY_CURRENT_USER\\X\r\n", 7, "]"},
      {"[HKEY_CURRENT_USER\\X\\\\Y]\r\n", 7, "empty name"},
      {"\"v\"=hex(2):41\r\n", 7, "odd number"},
      {"[-HKEY_CURRENT_USER\\X]\r\n\"v\"=\"x\"\r\n", 8, "deleted"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ImportRegText(good + c.tail, &error), ERROR_INVALID_DATA) << c.tail;
    EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(ImportRegText("\"v\"=\"x\"\r\n", &error), ERROR_INVALID_DATA);
  EXPECT_EQ(error.rfind("line 1: not a registry file", 0), 0u) << error;
  EXPECT_EQ(ImportRegText("REGEDIT4\r\n\"v\"=\"x\"\r\n", &error), ERROR_INVALID_DATA);
  EXPECT_NE(error.find("before the first key"), std::string::npos) << error;
  EXPECT_EQ(ImportRegText("", &error), ERROR_INVALID_DATA);

  // Nothing was written by any of them; the good part alone imports.
  UniqueKey k;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Imported", 0, KEY_READ, k.put()), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Imported", 0, KEY_READ, k.put()), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(ImportRegText(good, &error), ERROR_SUCCESS) << error;
  EXPECT_TRUE(Get(HKEY_CURRENT_USER, "Imported", "first"));
  EXPECT_TRUE(Get(HKEY_LOCAL_MACHINE, "Imported", ""));
}

TEST_F(RegistryTest, AnImportThatCannotWriteWritesNothing) {
  // The machine hive is damaged; the user's part must not land alone.
  testing_support::WriteFile(dir() + "/hklm.sqlite", std::string(4096, 'x'));
  std::string error;
  EXPECT_EQ(ImportRegText("REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"1\"\n[HKEY_LOCAL_MACHINE\\B]\n",
                          &error),
            ERROR_REGISTRY_CORRUPT);
  EXPECT_NE(error.find("hklm.sqlite"), std::string::npos) << error;
  EXPECT_FALSE(Get(HKEY_CURRENT_USER, "A", "v"));
}

}  // namespace
}  // namespace registry
