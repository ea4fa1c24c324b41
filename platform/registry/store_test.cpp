#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "registry/hive.h"
#include "registry/registry_testing.h"
#include "registry/store.h"

namespace registry {
namespace {

using testing::Get;
using testing::RegistryTest;
using testing::Set;
using testing::SetText;
using testing::Stored;
using testing::Sz;

std::vector<std::string> Subkeys(HKEY root, const std::string& key) {
  UniqueKey k;
  std::vector<std::string> out;
  if (RegOpenKeyEx(root, key, 0, KEY_READ, k.put()) != ERROR_SUCCESS) return out;
  for (DWORD i = 0;; ++i) {
    std::string name;
    DWORD cch = 256;
    if (RegEnumKeyEx(k.get(), i, &name, &cch) != ERROR_SUCCESS) break;
    out.push_back(name);
  }
  return out;
}

std::vector<std::string> ValueNames(HKEY root, const std::string& key) {
  UniqueKey k;
  std::vector<std::string> out;
  if (RegOpenKeyEx(root, key, 0, KEY_READ, k.put()) != ERROR_SUCCESS) return out;
  for (DWORD i = 0;; ++i) {
    std::string name;
    DWORD cch = kMaxValueNameLength + 1;
    if (RegEnumValue(k.get(), i, &name, &cch, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    out.push_back(name);
  }
  return out;
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "Software\\Quorvel\\Default", "WebResponseProtocol", "FTP"),
            ERROR_SUCCESS);
  // Other spellings reach the same key and value; the first spelling stays.
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, "SOFTWARE\\quorvel\\DEFAULT", "webresponseprotocol", "HTTP"),
            ERROR_SUCCESS);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "software\\QUORVEL\\default", "WEBRESPONSEPROTOCOL"),
            (Stored{REG_SZ, Sz("HTTP")}));
  EXPECT_EQ(Subkeys(HKEY_CURRENT_USER, ""), std::vector<std::string>{"Software"});
  EXPECT_EQ(Subkeys(HKEY_CURRENT_USER, "software"), std::vector<std::string>{"Quorvel"});
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, "Software\\Quorvel\\Default"),
            std::vector<std::string>{"WebResponseProtocol"});

  // Beyond ASCII: letters fold one to one, as the Windows registry does,
  // so "ß" is not "ss".
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "Ünïcode\\ΣΟΦΙΑ", "Straße", "1"), ERROR_SUCCESS);
  EXPECT_TRUE(Get(HKEY_CURRENT_USER, "üNÏCODE\\σοφια", "STRAßE"));
  EXPECT_FALSE(Get(HKEY_CURRENT_USER, "Ünïcode\\ΣΟΦΙΑ", "STRASSE"));
}

TEST_F(RegistryTest, ValuesKeepTheirTypeAndBytes) {
  const Stored cases[] = {
      {REG_SZ, Sz("text")},
      {REG_SZ, ""},  // not even a terminator
      {REG_EXPAND_SZ, Sz("%HOME%\\x")},
      {REG_BINARY, std::string("\x00\x01\xff", 3)},
      {REG_DWORD, std::string("\x2a\x00\x00\x00", 4)},
      {REG_DWORD_BIG_ENDIAN, std::string("\x00\x00\x01\x02", 4)},
      {REG_MULTI_SZ, std::string("a\0bc\0\0", 6)},
      {REG_QWORD, std::string(8, '\x7f')},
      {0x12345, "any type number"},
  };
  int i = 0;
  for (const Stored& c : cases) {
    const std::string name = "v" + std::to_string(i++);
    ASSERT_EQ(Set(HKEY_CURRENT_USER, "T", name, c.type, c.bytes), ERROR_SUCCESS);
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "T", name), c) << name;
  }
  // Rewriting a value keeps its place among the values.
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "T", "V0", "again"), ERROR_SUCCESS);
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, "T").front(), "v0");
}

TEST_F(RegistryTest, QueryReportsTheSizeAndMoreData) {
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "K", "", "default"), ERROR_SUCCESS);
  UniqueKey k;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "K", 0, KEY_QUERY_VALUE, k.put()), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueEx(k.get(), "", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 8u);
  uint8_t small[4], exact[8];
  size = sizeof small;
  EXPECT_EQ(RegQueryValueEx(k.get(), "", &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);
  size = sizeof exact;
  EXPECT_EQ(RegQueryValueEx(k.get(), "", &type, exact, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(exact), size), Sz("default"));
  EXPECT_EQ(RegQueryValueEx(k.get(), "missing", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ReadValueGivesWholeValuesWithoutSizing) {
  const std::string big(100000, 'x');
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "K", "Big", REG_BINARY, big), ERROR_SUCCESS);
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "K", "Small", "s"), ERROR_SUCCESS);
  UniqueKey k;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "K", 0, KEY_QUERY_VALUE, k.put()), ERROR_SUCCESS);
  DWORD type = 0;
  std::string name, data;
  EXPECT_EQ(ReadValue(k.get(), "big", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(data, big);
  EXPECT_EQ(ReadValue(k.get(), "missing", nullptr, &data), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadValueAt(k.get(), 1, &name, &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(name, "Small");
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(data, Sz("s"));
  EXPECT_EQ(ReadValueAt(k.get(), 2, &name, nullptr, &data), ERROR_NO_MORE_ITEMS);
  UniqueKey no_query;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "K", 0, KEY_SET_VALUE, no_query.put()), ERROR_SUCCESS);
  EXPECT_EQ(ReadValue(no_query.get(), "big", &type, &data), ERROR_ACCESS_DENIED);
  EXPECT_EQ(ReadValueAt(HKEY_CURRENT_USER, 0, &name, &type, &data), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, ReturnsWin32ErrorCodes) {
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "A\\B", "v", "x"), ERROR_SUCCESS);
  UniqueKey k;
  struct Case {
    const char* what;
    LONG got, want;
  };
  UniqueKey read_only;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, read_only.put()), ERROR_SUCCESS);
  std::string name;
  DWORD cch = 10;
  const uint8_t byte = 1;
  const Case cases[] = {
      {"open a missing key", RegOpenKeyEx(HKEY_CURRENT_USER, "A\\C", 0, KEY_READ, k.put()),
       ERROR_FILE_NOT_FOUND},
      {"delete a key with subkeys", RegDeleteKey(HKEY_CURRENT_USER, "A"), ERROR_ACCESS_DENIED},
      {"delete a root", RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED},
      {"delete a missing key", RegDeleteKey(HKEY_CURRENT_USER, "Nope"), ERROR_FILE_NOT_FOUND},
      {"delete through a read handle", RegDeleteValue(read_only.get(), "v"), ERROR_ACCESS_DENIED},
      {"set through a read handle",
       RegSetValueEx(read_only.get(), "w", REG_BINARY, &byte, 1), ERROR_ACCESS_DENIED},
      {"no handle", RegOpenKeyEx(0, "A", 0, KEY_READ, k.put()), ERROR_INVALID_HANDLE},
      {"a closed handle", RegCloseKey(0x1234), ERROR_INVALID_HANDLE},
      {"an empty name in a path", RegCreateKeyEx(HKEY_CURRENT_USER, "A\\\\B", 0, KEY_ALL_ACCESS, k.put()),
       ERROR_BAD_PATHNAME},
      {"a leading backslash", RegOpenKeyEx(HKEY_CURRENT_USER, "\\A", 0, KEY_READ, k.put()),
       ERROR_BAD_PATHNAME},
      {"a key name of 256 characters",
       RegCreateKeyEx(HKEY_CURRENT_USER, std::string(256, 'k'), 0, KEY_ALL_ACCESS, k.put()),
       ERROR_INVALID_PARAMETER},
      {"past the last subkey", RegEnumKeyEx(read_only.get(), 1, &name, &cch), ERROR_NO_MORE_ITEMS},
      {"a remote machine", RegConnectRegistry("\\\\server", HKEY_LOCAL_MACHINE, k.put()),
       ERROR_BAD_NETPATH},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  // The trailing backslash of a path is allowed; the local machine connects.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A\\B\\", 0, KEY_READ, k.put()), ERROR_SUCCESS);
  HKEY local = 0;
  EXPECT_EQ(RegConnectRegistry("", HKEY_LOCAL_MACHINE, &local), ERROR_SUCCESS);
  EXPECT_EQ(local, HKEY_LOCAL_MACHINE);
}

TEST_F(RegistryTest, AHandleOfADeletedKeyFails) {
  UniqueKey k;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Gone", 0, KEY_ALL_ACCESS, k.put()), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Gone"), ERROR_SUCCESS);
  const uint8_t b = 0;
  EXPECT_EQ(RegSetValueEx(k.get(), "v", REG_BINARY, &b, 1), ERROR_KEY_DELETED);
  // A key made again under the same name is another key.
  UniqueKey again;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Gone", 0, KEY_ALL_ACCESS, again.put()), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(k.get(), "v", REG_BINARY, &b, 1), ERROR_KEY_DELETED);
}

TEST_F(RegistryTest, EnumeratesSubkeysByNameAndValuesInOrderSet) {
  for (const char* sub : {"beta", "Alpha", "gamma", "ALPHA\\x"})
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, std::string("E\\") + sub, "v", ""), ERROR_SUCCESS);
  EXPECT_EQ(Subkeys(HKEY_CURRENT_USER, "E"), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  for (const char* v : {"zeta", "eta", "Theta"}) ASSERT_EQ(SetText(HKEY_CURRENT_USER, "E", v, v), 0);
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, "E"), (std::vector<std::string>{"zeta", "eta", "Theta"}));

  // The room for a name counts its characters and a terminator.
  const std::string long_name(254, 'n');
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "L\\" + long_name, "v", ""), ERROR_SUCCESS);
  UniqueKey k;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "L", 0, KEY_READ, k.put()), ERROR_SUCCESS);
  std::string name;
  DWORD cch = 254;
  EXPECT_EQ(RegEnumKeyEx(k.get(), 0, &name, &cch), ERROR_MORE_DATA);
  cch = 255;
  EXPECT_EQ(RegEnumKeyEx(k.get(), 0, &name, &cch), ERROR_SUCCESS);
  EXPECT_EQ(cch, 254u);
  EXPECT_EQ(name, long_name);

  DWORD subkeys = 0, max_sub = 0, values = 0, max_name = 0, max_data = 0;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "E", 0, KEY_READ, k.put()), ERROR_SUCCESS);
  ASSERT_EQ(RegQueryInfoKey(k.get(), &subkeys, &max_sub, &values, &max_name, &max_data),
            ERROR_SUCCESS);
  EXPECT_EQ(std::vector<DWORD>({subkeys, max_sub, values, max_name, max_data}),
            std::vector<DWORD>({3, 5, 3, 5, 6}));
}

// An enumeration continues from where the last call stopped only while the
// hive is unchanged: after a write of ours or of another process, an index
// means what it means on a fresh enumeration.
TEST_F(RegistryTest, EnumerationFollowsChangesBetweenCalls) {
  auto name_at = [](HKEY key, DWORD i, bool values) {
    std::string name;
    DWORD cch = 256;
    const LONG rc = values ? RegEnumValue(key, i, &name, &cch, nullptr, nullptr, nullptr)
                           : RegEnumKeyEx(key, i, &name, &cch);
    return rc == ERROR_SUCCESS ? name : "error " + std::to_string(rc);
  };
  for (const char* v : {"a", "b", "c", "d"}) ASSERT_EQ(SetText(HKEY_CURRENT_USER, "E", v, v), 0);
  UniqueKey e;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "E", 0, KEY_ALL_ACCESS, e.put()), ERROR_SUCCESS);
  EXPECT_EQ(name_at(e.get(), 0, true), "a");
  EXPECT_EQ(name_at(e.get(), 1, true), "b");
  ASSERT_EQ(RegDeleteValue(e.get(), "a"), ERROR_SUCCESS);
  EXPECT_EQ(name_at(e.get(), 2, true), "d");

  for (const char* sub : {"b", "c", "d"}) ASSERT_EQ(SetText(HKEY_CURRENT_USER, std::string("P\\") + sub, "v", ""), 0);
  UniqueKey p;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "P", 0, KEY_READ, p.put()), ERROR_SUCCESS);
  EXPECT_EQ(name_at(p.get(), 0, false), "b");
  EXPECT_EQ(name_at(p.get(), 1, false), "c");
  const auto r = testing_support::RunProcess({HIVE_WRITER, "P\\a", "x", "1"}, {});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(name_at(p.get(), 2, false), "c");
  EXPECT_EQ(name_at(p.get(), 3, false), "d");
  EXPECT_EQ(name_at(p.get(), 4, false), "error " + std::to_string(ERROR_NO_MORE_ITEMS));
}

TEST_F(RegistryTest, DeleteTreeRemovesEverythingBelow) {
  for (const char* sub : {"D\\a\\b", "D\\a\\c", "D\\d", "Keep"})
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, sub, "v", "x"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "d"), ERROR_SUCCESS);
  EXPECT_EQ(Subkeys(HKEY_CURRENT_USER, ""), std::vector<std::string>{"Keep"});
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "D"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, ClassesRootIsTheClassesKeyOfTheMachine) {
  // Nothing stored: HKCR still opens, empty.
  UniqueKey k;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "", 0, KEY_READ, k.put()), ERROR_SUCCESS);
  std::string name;
  DWORD cch = 256;
  EXPECT_EQ(RegEnumKeyEx(k.get(), 0, &name, &cch), ERROR_NO_MORE_ITEMS);
  // A default value on the root of HKCR creates the key behind it.
  ASSERT_EQ(SetText(HKEY_CLASSES_ROOT, "", "", "classes"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(HKEY_CLASSES_ROOT, ".abc", "", "Abc.Document"), ERROR_SUCCESS);
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.abc", ""), (Stored{REG_SZ, Sz("Abc.Document")}));
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "Software\\Classes", ""), (Stored{REG_SZ, Sz("classes")}));
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(Get(HKEY_CURRENT_USER, "Software\\Classes\\.abc", ""));
}

TEST_F(RegistryTest, HiveFilesAreMadeByTheFirstWrite) {
  const std::string hkcu = dir() + "/hkcu.sqlite", hklm = dir() + "/hklm.sqlite";
  EXPECT_EQ(HiveFile(HKEY_CURRENT_USER), hkcu);
  EXPECT_EQ(HiveFile(HKEY_CLASSES_ROOT), hklm);
  EXPECT_EQ(HiveFile(HKEY_USERS), dir() + "/hku.sqlite");
  UniqueKey k;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "X", 0, KEY_READ, k.put()), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(Get(HKEY_LOCAL_MACHINE, "", "v"));
  struct stat st;
  EXPECT_NE(stat(hkcu.c_str(), &st), 0);
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "X", "v", "1"), ERROR_SUCCESS);
  ASSERT_EQ(stat(hkcu.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // the user's hive is the user's alone
  EXPECT_NE(stat(hklm.c_str(), &st), 0);
  ASSERT_EQ(SetText(HKEY_LOCAL_MACHINE, "X", "v", "1"), ERROR_SUCCESS);
  ASSERT_EQ(stat(hklm.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0044, 0044u);
  EXPECT_FALSE(Get(HKEY_USERS, "X", "v"));  // each root its own hive

  // Without QV_REGISTRY_DIR the user's hive follows XDG_CONFIG_HOME.
  unsetenv("QV_REGISTRY_DIR");
  setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
  EXPECT_EQ(HiveFile(HKEY_CURRENT_USER), "/xdg/config/quorvel/hkcu.sqlite");
  EXPECT_EQ(HiveFile(HKEY_LOCAL_MACHINE), "/var/lib/quorvel/hklm.sqlite");
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(RegistryTest, ADamagedHiveIsLeftAloneAndNamed) {
  const std::string hkcu = dir() + "/hkcu.sqlite";
  const std::string garbage(8192, 'G');
  testing_support::WriteFile(hkcu, garbage);
  UniqueKey k;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "X", 0, KEY_READ, k.put()), ERROR_REGISTRY_CORRUPT);
  EXPECT_NE(LastErrorDetail().find(hkcu), std::string::npos) << LastErrorDetail();
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, "X", "v", "1"), ERROR_REGISTRY_CORRUPT);
  EXPECT_NE(LastErrorDetail().find(hkcu), std::string::npos) << LastErrorDetail();
  EXPECT_EQ(testing_support::ReadFile(hkcu), garbage);
  // The other hives work on.
  EXPECT_EQ(SetText(HKEY_LOCAL_MACHINE, "X", "v", "1"), ERROR_SUCCESS);
  EXPECT_TRUE(LastErrorDetail().empty());

  // So does the damaged one once the file is repaired.
  ASSERT_EQ(unlink(hkcu.c_str()), 0);
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, "X", "v", "1"), ERROR_SUCCESS);

  // A database of another program is not taken over either.
  const std::string other = dir() + "/hku.sqlite";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::string before = testing_support::ReadFile(other);
  EXPECT_EQ(SetText(HKEY_USERS, "X", "v", "1"), ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(testing_support::ReadFile(other), before);
}

TEST_F(RegistryTest, AnUnwritableHiveFolderDeniesAccess) {
  // A folder the writer may not write in. Root may write anywhere, so as
  // root the writer runs as the unprivileged user "nobody".
  const std::string locked = dir() + "/locked";
  ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
  ASSERT_EQ(chmod(dir().c_str(), 0755), 0);
  std::vector<std::string> argv{HIVE_WRITER, "Software\\X", "p", "1"};
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to drop root";
    argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                               "--clear-groups"});
  }
  const auto r = testing_support::RunProcess(argv, {{"QV_REGISTRY_DIR", locked + "/sub"}});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("error 5 registry hive " + locked + "/sub/hkcu.sqlite: cannot create its folder"),
            std::string::npos)
      << r.err;
}

// Runs the writer helper; returns its pid with its output on *out_fd.
// (QV_REGISTRY_DIR passes on to it.)
pid_t StartWriter(const std::string& prefix, int count, int* out_fd,
                  const std::string& key = "Software\\Quorvel\\Default") {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    const std::string n = std::to_string(count);
    execl(HIVE_WRITER, HIVE_WRITER, key.c_str(), prefix.c_str(), n.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  *out_fd = fds[0];
  return pid;
}

// Reads the writer's lines until `stop_after` have come (or it ends); the
// last index it reported committed.
long ReadProgress(int fd, long stop_after) {
  long last = -1, seen = 0;
  std::string buf;
  char chunk[256];
  while (seen < stop_after) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    buf.append(chunk, static_cast<size_t>(n));
    size_t nl;
    while ((nl = buf.find('\n')) != std::string::npos) {
      last = std::stol(buf.substr(0, nl));
      buf.erase(0, nl + 1);
      ++seen;
    }
  }
  return last;
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNoWrite) {
  // The hive exists before the writers start, as a settings hive does.
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "Software\\Quorvel\\Default", "start", ""), ERROR_SUCCESS);
  constexpr int kCount = 100;
  int fa = -1, fb = -1;
  pid_t a = StartWriter("a", kCount, &fa);
  pid_t b = StartWriter("b", kCount, &fb);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  // Meanwhile this process reads the same key.
  int reads = 0;
  for (int i = 0; i < 50; ++i) {
    if (Get(HKEY_CURRENT_USER, "Software\\Quorvel\\Default", "start")) ++reads;
  }
  EXPECT_EQ(reads, 50);
  EXPECT_EQ(ReadProgress(fa, kCount), kCount - 1);
  EXPECT_EQ(ReadProgress(fb, kCount), kCount - 1);
  close(fa);
  close(fb);
  int sa = 0, sb = 0;
  waitpid(a, &sa, 0);
  waitpid(b, &sb, 0);
  EXPECT_EQ(sa, 0);
  EXPECT_EQ(sb, 0);
  for (const char* prefix : {"a", "b"})
    for (int i = 0; i < kCount; ++i)
      EXPECT_EQ(Get(HKEY_CURRENT_USER, "Software\\Quorvel\\Default",
                    "v" + std::string(prefix) + std::to_string(i)),
                (Stored{REG_SZ, Sz(std::to_string(i))}))
          << prefix << i;
}

TEST_F(RegistryTest, ProcessesCreatingTheHiveAtOnceAllSucceed) {
  // No hive yet: every writer finds an empty or missing file and sets it
  // up. Whichever comes second must wait for the first, not fail.
  for (int round = 0; round < 5; ++round) {
    const std::string key = "Software\\Quorvel\\Round" + std::to_string(round);
    std::vector<pid_t> pids;
    std::vector<int> fds;
    for (int w = 0; w < 4; ++w) {
      int fd = -1;
      const pid_t pid = StartWriter(std::string(1, static_cast<char>('a' + w)), 3, &fd, key);
      ASSERT_GT(pid, 0);
      pids.push_back(pid);
      fds.push_back(fd);
    }
    for (size_t w = 0; w < pids.size(); ++w) {
      EXPECT_EQ(ReadProgress(fds[w], 3), 2) << "round " << round << " writer " << w;
      close(fds[w]);
      int status = -1;
      waitpid(pids[w], &status, 0);
      EXPECT_EQ(status, 0) << "round " << round << " writer " << w;
    }
    // The next round starts from no hive again.
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((dir() + "/hkcu.sqlite" + suffix).c_str());
  }
}

TEST_F(RegistryTest, AWriterKilledMidwayLeavesAHealthyHive) {
  int fd = -1;
  pid_t pid = StartWriter("k", 100000, &fd);
  ASSERT_GT(pid, 0);
  const long committed = ReadProgress(fd, 60);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fd);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(committed, 59);

  // SQLite's own check of the file, from a connection of its own.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir() + "/hkcu.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
  sqlite3_finalize(s);
  sqlite3_close(db);

  for (long i = 0; i <= committed; ++i)
    ASSERT_EQ(Get(HKEY_CURRENT_USER, "Software\\Quorvel\\Default", "vk" + std::to_string(i)),
              (Stored{REG_SZ, Sz(std::to_string(i))}))
        << i;
}

TEST_F(RegistryTest, AReadSeriesSeesOneStateOfTheHive) {
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "Software\\Quorvel\\Default", "v", "1"), ERROR_SUCCESS);
  {
    ReadSeries series(HKEY_CURRENT_USER);
    EXPECT_TRUE(Get(HKEY_CURRENT_USER, "Software\\Quorvel\\Default", "v"));
    // Another process writes meanwhile; the series does not see it...
    int fd = -1;
    pid_t pid = StartWriter("s", 1, &fd);
    ASSERT_EQ(ReadProgress(fd, 1), 0);
    close(fd);
    waitpid(pid, nullptr, 0);
    EXPECT_FALSE(Get(HKEY_CURRENT_USER, "Software\\Quorvel\\Default", "vs0"));
    // ...until a write of its own ends it.
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, "Software\\Quorvel\\Default", "w", "2"), ERROR_SUCCESS);
    EXPECT_TRUE(Get(HKEY_CURRENT_USER, "Software\\Quorvel\\Default", "vs0"));
    EXPECT_TRUE(Get(HKEY_CURRENT_USER, "Software\\Quorvel\\Default", "w"));
  }
  EXPECT_TRUE(Get(HKEY_CURRENT_USER, "Software\\Quorvel\\Default", "vs0"));
  // A series on a hive without a file, or on no root, is no series at all.
  ReadSeries none(HKEY_USERS), nothing(0);
  EXPECT_FALSE(Get(HKEY_USERS, "X", "v"));
}

TEST_F(RegistryTest, ThreadsShareTheHive) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 25; ++i)
        SetText(HKEY_CURRENT_USER, "Threads", "t" + std::to_string(t) + "_" + std::to_string(i), "x");
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, "Threads").size(), 100u);
}

}  // namespace
}  // namespace registry
