#include "qv/dispatch.h"

#include <gtest/gtest.h>

#include <functional>

#include "sample_interface.h"
#include "testing/errors.h"

namespace qv {
namespace {

constexpr auto ErrorOf = testing_support::ErrorNumberOf;

TEST(DispatchTest, DescribesMembersInOrder) {
  const InterfaceInfo& info = testing_sample::_Sample::Describe();
  ASSERT_EQ(info.members().size(), 7u);
  EXPECT_EQ(info.members()[0].Signature(),
            "Function Join(ByVal vstrA As String, ByVal vstrB As String) As String");
  EXPECT_EQ(info.members()[2].Signature(),
            "Sub Swap(ByRef vstrA As String, ByRef vlngB As Long)");
  EXPECT_EQ(info.members()[3].Signature(),
            "Function Pad(ByVal vstrText As String, Optional ByVal vintWidth As Integer = 8, "
            "Optional ByVal vvarFill As Variant) As String");
  EXPECT_EQ(info.members()[4].Signature(), "Property Get Count() As Long");
  EXPECT_EQ(info.members()[5].Signature(), "Property Let Count(ByVal vlngCount As Long)");
}

TEST(DispatchTest, InvokesByNameIgnoringCase) {
  auto obj = std::make_shared<testing_sample::Sample>();
  EXPECT_EQ(Invoke(*obj, "JOIN", kMethod, {"a", "b"}), Variant("ab"));
  EXPECT_EQ(Invoke(*obj, "join", kMethod | kPropertyGet, {"a", 5}), Variant("a5"));
  Invoke(*obj, "count", kPropertyPut, {"41"});  // text converts to the declared Long
  EXPECT_EQ(Invoke(*obj, "Count", kPropertyGet), Variant(41));
  EXPECT_EQ(Invoke(*obj, "IsOn", kMethod, {Bool{1}}), Variant(int16_t{1}));  // 1 stays 1
}

TEST(DispatchTest, WritesByReferenceArgumentsBack) {
  auto obj = std::make_shared<testing_sample::Sample>();
  std::vector<Variant> args{Variant("x"), Variant("7")};
  Invoke(*obj, "Swap", kMethod, args);
  EXPECT_EQ(args[0], Variant("7"));
  EXPECT_EQ(args[1], Variant(1));  // written back in the declared type
}

TEST(DispatchTest, FillsOmittedOptionals) {
  auto obj = std::make_shared<testing_sample::Sample>();
  EXPECT_EQ(Invoke(*obj, "Pad", kMethod, {"ab"}), Variant("ab:8:missing"));
  EXPECT_EQ(Invoke(*obj, "Pad", kMethod, {"ab", Variant::Missing(), "*"}), Variant("ab:8:*"));
  EXPECT_EQ(Invoke(*obj, "Pad", kMethod, {"ab", 3}), Variant("ab:3:missing"));
}

TEST(DispatchTest, RaisesTheRuntimeErrors) {
  auto obj = std::make_shared<testing_sample::Sample>();
  struct Case {
    const char* name;
    std::function<void()> call;
    int32_t error;
  };
  const Case cases[] = {
      {"unknown member", [&] { Invoke(*obj, "Nope", kMethod); }, 438},
      {"too few", [&] { Invoke(*obj, "Join", kMethod, {"a"}); }, 450},
      {"too many", [&] { Invoke(*obj, "Join", kMethod, {"a", "b", "c"}); }, 450},
      {"required omitted", [&] { Invoke(*obj, "Join", kMethod, {Variant::Missing(), "b"}); }, 449},
      {"write read-only", [&] { Invoke(*obj, "ReadOnly", kPropertyPut, {1}); }, 450},
      {"bad conversion", [&] { Invoke(*obj, "Pad", kMethod, {"a", "wide"}); }, 13},
      {"overflow", [&] { Invoke(*obj, "Pad", kMethod, {"a", 70000}); }, 6},
      {"null", [&] { Invoke(*obj, "Join", kMethod, {Variant::Null(), "b"}); }, 94},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.name;
}

TEST(DispatchTest, ACallThatRaisesLeavesTheArgumentsAsTheyWere) {
  auto obj = std::make_shared<testing_sample::Sample>();
  struct Case {
    const char* name;
    const char* member;
    std::vector<Variant> args;
  };
  const Case cases[] = {
      {"required omitted after a value", "Join", {Variant("kept"), Variant::Missing()}},
      {"bad conversion after a value", "Pad", {Variant("kept"), Variant("wide"), Variant::Missing()}},
      {"by reference, bad conversion", "Swap", {Variant("kept"), Variant("x")}},
  };
  for (const Case& c : cases) {
    std::vector<Variant> args = c.args;
    EXPECT_NE(ErrorOf([&] { Invoke(*obj, c.member, kMethod, args); }), 0) << c.name;
    EXPECT_EQ(args, c.args) << c.name;
  }
}

TEST(DispatchTest, TurnsForeignExceptionsIntoErrors) {
  auto obj = std::make_shared<testing_sample::Sample>();
  try {
    Invoke(*obj, "ReadOnly", kPropertyGet);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.number()), 0x80004005u);
    EXPECT_EQ(e.source(), "_Sample");
    EXPECT_EQ(e.description(), "not today");
  }
}

}  // namespace
}  // namespace qv
