#include "qv/component.h"

#include <gtest/gtest.h>

#include "sample_interface.h"

namespace qv {
namespace {

const LibraryInfo* SampleLibrary() {
  static const ClassInfo classes[] = {
      QV_CLASS(testing_sample::Sample, "Sample", "{6A1B7C30-0001-4D2E-9F00-0000000000C1}")};
  static const LibraryInfo info{kAbiVersion, "rtsample", "runtime test library",
                                MakeGuid("{6A1B7C30-0001-4D2E-9F00-0000000000AA}"), classes, 1};
  return &info;
}

TEST(ComponentTest, CreatesRegisteredClassesByProgrammaticName) {
  RegisterLibrary(SampleLibrary());
  ObjectPtr obj = CreateObject("RTSample.sample");
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->Interface().name(), "_Sample");
  auto typed = CreateObject<testing_sample::_Sample>("rtsample.Sample");
  EXPECT_EQ(typed->Join("a", "b"), "ab");
}

TEST(ComponentTest, UnknownClassesRaise429NamingTheProgid) {
  RegisterLibrary(SampleLibrary());
  for (const char* progid : {"no.Such", "rtsample.Nope", "nodot", ".x", "x."}) {
    try {
      CreateObject(progid);
      FAIL() << progid;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 429);
      EXPECT_NE(e.description().find(progid), std::string::npos) << e.description();
    }
  }
}

TEST(ComponentTest, RegisteredLookupComesFirst) {
  bool asked = false;
  SetRegisteredLibraryLookup([&](std::string_view progid) -> std::optional<std::string> {
    asked = progid == "rtsample.Sample";
    return std::nullopt;
  });
  RegisterLibrary(SampleLibrary());
  CreateObject("rtsample.Sample");
  SetRegisteredLibraryLookup(nullptr);
  EXPECT_TRUE(asked);
}

TEST(ComponentTest, GuidsRoundTrip) {
  constexpr Guid g = MakeGuid("{0123ABCD-4567-89EF-0A1B-2C3D4E5F6071}");
  EXPECT_EQ(g.ToString(), "{0123ABCD-4567-89EF-0A1B-2C3D4E5F6071}");
  EXPECT_EQ(Guid::Parse("0123abcd-4567-89ef-0a1b-2c3d4e5f6071"), g);
  EXPECT_FALSE(Guid::Parse("{not a guid}"));
}

}  // namespace
}  // namespace qv
