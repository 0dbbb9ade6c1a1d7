// __qvCheckFieldType: the test and shaping every field write passes.
#include <gtest/gtest.h>

#include <string>

#include "host/value/convert.h"
#include "server/fields/field_type.h"
#include "support/mem_table.h"
#include "support/settings_fixture.h"

namespace {

using host::Usual;
using namespace qvtest;

using FieldTypeTest = HostTest;

// {code, message id, detail} as text, "" for an accepted value.
std::string errorText(const Usual& e) {
  // A nil error, meaning the value was accepted, reads as the empty string.
  if (!e.isArray()) return "";
  const host::ArrayData& a = e.asArray();
  return std::to_string(a[0].asLong()) + " " + std::to_string(a[1].asLong()) + " " +
         std::string(a[2].asString());
}

// A value of the wrong type gives 33 and 5257 with the expected type word. A number too wide gives
// 34 and 5251 with the length and decimals, for example 12345678.5 formatted as N 10.2 needs the
// 11 characters "12345678.50".
TEST_F(FieldTypeTest, RefusedValuesDescribeWhy) {
  struct Case {
    Usual row, value;
    std::string want;
  } cases[] = {
      {field("S", "C", 5), Usual(12), "33 5257 \"STRING\""},
      {field("D", "D", 8), Usual("2024"), "33 5257 \"DATE\""},
      {field("N", "N", 5), Usual(true), "33 5257 \"NUMERIC\""},
      {field("L", "L", 1), Usual(), "33 5257 \"LOGIC\""},
      {field("M", "M", 10), Usual(1), "33 5257 \"MEMO\""},
      {field("O", "O", 1), Usual(1), "33 5257 \"OBJECT\""},
      {field("X", "c", 5), Usual("abc"), "33 5257 \"UNKNOWN\""},  // letters are not upper-cased
      {field("N", "N", 5), Usual(123456), "34 5251 5 (Decimals 0)"},
      {field("N", "N", 10, 2), Usual(12345678.5), "34 5251 10 (Decimals 2)"},
  };
  for (const Case& c : cases) {
    Usual value = c.value, error;
    EXPECT_FALSE(qv::fields::qvCheckFieldType(value, c.row, error));
    EXPECT_EQ(errorText(error), c.want);
  }
  // The type word of a refused value leaves the value alone.
  Usual twelve(12), error;
  qv::fields::qvCheckFieldType(twelve, field("S", "C", 5), error);
  EXPECT_EQ(twelve.asLong(), 12);
}

// Characters are padded or cut to the length, and numbers with decimals get those decimals. Dates
// come back as text, and U takes anything as it is.
TEST_F(FieldTypeTest, AcceptedValuesAreShapedToTheField) {
  struct Case {
    Usual row, value;
    std::string want;  // the shaped value as text
  } cases[] = {
      {field("S", "C", 5), Usual("abc"), "abc  "},
      {field("S", "C", 5), Usual("abcdefg"), "abcde"},
      {field("S", "C", 5), Usual("abcde"), "abcde"},
      {field("N", "N", 8, 2), Usual(3), "3.00"},
      {field("N", "N", 5), Usual(3), "3"},  // no decimals: left as it was
      {field("U", "U", 1), Usual("any"), "any"},
      {field("D", "D", 8), date("20240131"), "01/31/2024"},
  };
  for (const Case& c : cases) {
    Usual value = c.value, error;
    EXPECT_TRUE(qv::fields::qvCheckFieldType(value, c.row, error));
    EXPECT_TRUE(error.isNil());
    EXPECT_EQ(host::toText(value), c.want);
  }
  // A memo longer than 65635 characters is cut to that length.
  Usual memo(std::string(70000, 'x')), error;
  EXPECT_TRUE(qv::fields::qvCheckFieldType(memo, field("M", "M", 10), error));
  EXPECT_EQ(memo.asString().size(), 65635u);
}

// 1234567.5 at N 8.2 needs ten characters, so the value is refused, yet it is still set to length
// 8 with 2 decimals.
TEST_F(FieldTypeTest, ATooWideNumberIsStillFormatted) {
  Usual value(1234567.5), error;
  EXPECT_FALSE(qv::fields::qvCheckFieldType(value, field("N", "N", 8, 2), error));
  EXPECT_EQ(value.floatLen(), 8);
  EXPECT_EQ(value.floatDec(), 2);
}

TEST_F(FieldTypeTest, ARowThatDescribesNoFieldAcceptsNothing) {
  // Nil, an empty array, a two-element row and bare text each give the UNKNOWN type word.
  for (const Usual& row : {Usual(), arr({}), arr({Usual("A"), Usual(1)}), Usual("C")}) {
    Usual value("x"), error;
    EXPECT_FALSE(qv::fields::qvCheckFieldType(value, row, error));
    EXPECT_EQ(errorText(error), "33 5257 \"UNKNOWN\"");
  }
  // A hostile width cannot make the padding grow without bound.
  Usual value("x"), error;
  // Padding "x" to a two-billion width is accepted, yet the result stays within the
  // 65635-character limit.
  EXPECT_TRUE(qv::fields::qvCheckFieldType(value, field("S", "C", 2000000000), error));
  EXPECT_LE(value.asString().size(), 65635u);
}

}  // namespace
