#include "registry/registrations.h"

#include "registry/registry_testing.h"

namespace registry {
namespace {

using testing::Get;
using testing::RegistryTest;
using testing::Stored;
using testing::Sz;

constexpr const char* kClsid = "{5B0F3C21-7A11-4C62-8E90-2D4C0A5E1002}";

TEST_F(RegistryTest, RegistersAndFindsAClassServer) {
  EXPECT_FALSE(FindClassRegistration("qvhelper.GUID"));
  ASSERT_EQ(RegisterClassServer("qvhelper.GUID", kClsid, "GUID", "/opt/q/libqvhelper.so"),
            ERROR_SUCCESS);
  auto found = FindClassRegistration("QVHELPER.guid");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->clsid, kClsid);
  EXPECT_EQ(found->path, "/opt/q/libqvhelper.so");
  const std::string cls = std::string("CLSID\\") + kClsid;
  EXPECT_EQ(Get(HKEY_CLASSES_ROOT, cls + "\\ProgID", ""), (Stored{REG_SZ, Sz("qvhelper.GUID")}));
  EXPECT_EQ(Get(HKEY_CLASSES_ROOT, cls + "\\InprocServer32", "ThreadingModel"),
            (Stored{REG_SZ, Sz("Apartment")}));
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "Software\\Classes\\qvhelper.GUID\\CLSID", ""),
            (Stored{REG_SZ, Sz(kClsid)}));

  ASSERT_EQ(UnregisterClassServer("qvhelper.GUID", kClsid), ERROR_SUCCESS);
  EXPECT_FALSE(FindClassRegistration("qvhelper.GUID"));
  EXPECT_FALSE(Get(HKEY_CLASSES_ROOT, cls + "\\ProgID", ""));
  // Unregistering again finds nothing to remove, and is no error.
  EXPECT_EQ(UnregisterClassServer("qvhelper.GUID", kClsid), ERROR_SUCCESS);
}

TEST_F(RegistryTest, RegistrationNamesAreSingleKeys) {
  // A name reaching elsewhere in the tree is refused before anything is
  // written or removed.
  EXPECT_EQ(RegisterClassServer("a\\b", kClsid, "", "/x.so"), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(UnregisterClassServer("", kClsid), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(UnregisterClassServer("x.y", "..\\CLSID"), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(FindClassRegistration(""));
}

}  // namespace
}  // namespace registry
