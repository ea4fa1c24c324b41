#include "qv/variant.h"

#include <gtest/gtest.h>

#include <cmath>

#include "qv/error.h"
#include "testing/errors.h"

namespace qv {
namespace {

constexpr auto ErrorOf = testing_support::ErrorNumberOf;

TEST(VariantTest, ConvertsToLong) {
  struct Case {
    Variant in;
    int32_t want;
    int32_t error;
  };
  const Case cases[] = {
      {Variant(), 0, 0},
      {Variant(int16_t{-7}), -7, 0},
      {Variant(40000), 40000, 0},
      {Variant(2.5), 2, 0},  // round half to even
      {Variant(3.5), 4, 0},
      {Variant(-2.5), -2, 0},
      {Variant(2.6), 3, 0},
      {Variant(True), -1, 0},
      {Variant("5"), 5, 0},
      {Variant("  12 "), 12, 0},
      {Variant("1e3"), 1000, 0},
      {Variant("&HFF"), 255, 0},
      {Variant("&HFFFF"), -1, 0},
      {Variant("abc"), 0, 13},
      {Variant(""), 0, 13},
      {Variant("5x"), 0, 13},
      {Variant(3e9), 0, 6},
      {Variant::Null(), 0, 94},
      {Variant(ByteArray{}), 0, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.Display());
    int32_t got = 0;
    EXPECT_EQ(ErrorOf([&] { got = c.in.ToLong(); }), c.error);
    if (!c.error) {
      EXPECT_EQ(got, c.want);
    }
  }
}

TEST(VariantTest, ConvertsToInteger) {
  EXPECT_EQ(Variant("5").ToInteger(), 5);
  EXPECT_EQ(Variant(32767).ToInteger(), 32767);
  EXPECT_EQ(ErrorOf([] { Variant(40000).ToInteger(); }), 6);
  EXPECT_EQ(ErrorOf([] { Variant("40000").ToInteger(); }), 6);
  EXPECT_EQ(ErrorOf([] { Variant(-32768.5).ToInteger(); }), 0);  // rounds to -32768
  EXPECT_EQ(ErrorOf([] { Variant(-32769).ToInteger(); }), 6);
}

TEST(VariantTest, ConvertsToString) {
  struct Case {
    Variant in;
    const char* want;
  };
  const Case cases[] = {
      {Variant(), ""},
      {Variant(int16_t{-5}), "-5"},
      {Variant(0.1), "0.1"},
      {Variant(1.0 / 3), "0.333333333333333"},
      {Variant(1e20), "1E+20"},
      {Variant(1.5e-7), "1.5E-07"},
      {Variant(123456789012345.0), "123456789012345"},
      {Variant(True), "True"},
      {Variant(False), "False"},
      {Variant(Bool{1}), "True"},
      {Variant("Zoë"), "Zoë"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.in.ToString(), c.want);
  EXPECT_EQ(ErrorOf([] { Variant::Null().ToString(); }), 94);
  EXPECT_EQ(ErrorOf([] { Variant(VariantArray{}).ToString(); }), 13);
}

TEST(VariantTest, ConvertsToBoolean) {
  EXPECT_EQ(Variant("True").ToBoolean(), True);
  EXPECT_EQ(Variant("false").ToBoolean(), False);
  EXPECT_EQ(Variant("0").ToBoolean(), False);
  EXPECT_EQ(Variant("-1").ToBoolean(), True);
  EXPECT_EQ(Variant(2).ToBoolean(), True);
  EXPECT_EQ(Variant(Bool{1}).ToBoolean(), Bool{1});  // kept exactly, not normalised
  EXPECT_EQ(ErrorOf([] { Variant("yes").ToBoolean(); }), 13);
  EXPECT_EQ(ErrorOf([] { Variant::Null().ToBoolean(); }), 94);
}

TEST(VariantTest, ArraysKeepTheirBounds) {
  ByteArray bytes{{0x00, 0x0A, 0xFF}, 0};
  Variant b(bytes);
  EXPECT_EQ(b.type(), VarType::kByteArray);
  EXPECT_EQ(b.Display(), "00 0A FF");
  EXPECT_EQ(b.ToByteArray().lbound, 0);

  Variant list = MakeStringArray({"a", "b"});
  ASSERT_NE(list.AsVariantArray(), nullptr);
  EXPECT_EQ(list.AsVariantArray()->lbound, 1);
  EXPECT_EQ(list.Display(), "a\nb");

  VariantArray undimensioned;
  undimensioned.dimensioned = false;
  EXPECT_FALSE(Variant(undimensioned).AsVariantArray()->dimensioned);
  EXPECT_NE(Variant(undimensioned), Variant(VariantArray{}));
}

TEST(VariantTest, TypesAndEquality) {
  EXPECT_EQ(Variant().type(), VarType::kEmpty);
  EXPECT_EQ(Variant::Null().type(), VarType::kNull);
  EXPECT_EQ(Variant(int16_t{1}).type(), VarType::kInteger);
  EXPECT_EQ(Variant(1).type(), VarType::kLong);
  EXPECT_EQ(Variant(true).type(), VarType::kBoolean);
  EXPECT_EQ(Variant("x").type(), VarType::kString);
  EXPECT_TRUE(Variant::Missing().is_missing());
  EXPECT_EQ(Variant(1), Variant(1));
  EXPECT_NE(Variant(1), Variant(int16_t{1}));  // equality is exact, type included
  EXPECT_EQ(ErrorOf([] { Variant(5).ToObject(); }), 13);
  EXPECT_EQ(Variant(ObjectPtr()).Display(), "Nothing");
}

}  // namespace
}  // namespace qv
