// FIELDGET and FIELDPUT: designating a field, shaping values per data-format
// mode, the exact reports, and what a write tells the clients.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/object/class_info.h"
#include "host/value/convert.h"
#include "host/value/numbers.h"
#include "support/mem_table.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using FieldValuesTest = HostTest;

// Names are trimmed and matched in upper case, and numbers of any numeric type work. A refused
// name is shown trimmed and upper-cased, and a refused fraction is shown with two decimals.
TEST_F(FieldValuesTest, AFieldIsNamedByNumberNameOrSymbol) {
  struct Case {
    Usual designation;
    bool found;
    const char* shownAs;  // the argument value of the report; null: not checked
  } cases[] = {
      {Usual("name"), true, nullptr},
      {Usual("  Name "), true, nullptr},
      {Usual(Symbol("name")), true, nullptr},
      {Usual(1), true, nullptr},
      {Usual(1.0), true, nullptr},
      {Usual::fromNumber(host::UsualType::DWord, 1), true, nullptr},
      {Usual(""), false, ""},
      {Usual("   "), false, ""},
      {Usual(" nope "), false, "NOPE"},
      {Usual(Symbol("nope")), false, "NOPE"},
      {Usual(0), false, "0"},
      {Usual(7), false, "7"},
      // A fraction converts as every whole number does: half away from zero.
      {Usual(1.4), true, nullptr},
      {Usual(0.5), true, nullptr},
      {Usual(0.4), false, "0.40"},
      {Usual(6.5), false, "6.50"},
      {Usual(Symbol()), false, nullptr},
      {Usual(true), false, ".T."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(host::toText(c.designation));
    // Each case gets a fresh table, so lastError can only come from this case's read.
    Served s;
    const Usual value = s.table->FIELDGET(c.designation);
    if (c.found) {
      EXPECT_EQ(host::toText(value), "ALICE     ");
      EXPECT_TRUE(s.client->errors().empty());
      continue;
    }
    EXPECT_TRUE(value.isNil());
    EXPECT_EQ(s.lastError().FuncSym, Symbol("FIELDGET"));
    EXPECT_EQ(s.lastError().GenCode, 1u);
    EXPECT_EQ(s.lastError().Description, "Wrong field specification.");
    EXPECT_EQ(s.lastError().Arg, "uField");
    if (c.shownAs) {
      EXPECT_EQ(host::toText(s.lastError().ArgValue), c.shownAs);
    }
  }
}

// NAME C 5, AMOUNT N 8.2, AGE N 3, one record.
struct SmallTable : Served {
  // mode is passed to Served as the data-format mode, and the defaults fill the single record.
  explicit SmallTable(int mode, Usual name = Usual("ABC  "), Usual amount = Usual(3),
                      Usual age = Usual(1))
      : Served(arr({field("NAME", "C", 5), field("AMOUNT", "N", 8, 2), field("AGE", "N", 3)}),
               arr({arr({name, amount, age})}), Usual(mode)) {}
};

// Mode 0 returns what is stored, and at the end position it gives "" and a bare 0. Modes 1 and 2
// pad or cut NAME to 5 and format AMOUNT as 8.2. A number stored in NAME is refused with code 33
// against uRetVal.
TEST_F(FieldValuesTest, ReadsAreShapedInModesOneAndTwo) {
  struct Case {
    int mode;
    bool atEnd;
    Usual stored;        // into NAME
    const char* name;    // as read, or "error 33"
    const char* amount;  // Str form of AMOUNT as read
  } cases[] = {
      {0, true, Usual("x"), "", "         0"},
      {1, true, Usual("x"), "     ", "    0.00"},
      {2, true, Usual("x"), "     ", "    0.00"},
      {0, false, Usual("abcdefg"), "abcdefg", "         3"},
      {1, false, Usual("abcdefg"), "abcde", "    3.00"},
      {1, false, Usual("ab"), "ab   ", "    3.00"},
      {0, false, Usual(42), "42", "         3"},
      {1, false, Usual(42), "error 33", "    3.00"},
  };
  for (const Case& c : cases) {
    SmallTable s(c.mode);
    s.table->Data().asArray()[0].asArray()[0] = c.stored;
    // With one record, GoTo 2 is the end position, where the reads give blank values.
    if (c.atEnd) s.table->GoTo(Usual(2));
    const Usual name = s.table->FIELDGET(Usual("NAME"));
    if (std::string_view(c.name) == "error 33") {
      EXPECT_TRUE(name.isNil());
      EXPECT_EQ(s.lastError().GenCode, 33u);
      EXPECT_EQ(s.lastError().Description,
                "Field \"NAME\" : invalid data type, should be \"STRING\"");
      EXPECT_EQ(s.lastError().Arg, "uRetVal");
    } else {
      EXPECT_EQ(host::toText(name), c.name);
    }
    EXPECT_EQ(host::StrText(s.table->FIELDGET(Usual("AMOUNT"))), c.amount) << c.mode;
  }
}

// Both modes format numbers, but only mode 2 refuses 12345 as wider than AGE's three digits. The
// report carries that value.
TEST_F(FieldValuesTest, ModeTwoAlsoTestsTheWidthOfNumbers) {
  for (int mode : {1, 2}) {
    SmallTable s(mode);
    s.table->Data().asArray()[0].asArray()[2] = Usual(12345);  // too wide for N 3
    const Usual age = s.table->FIELDGET(Usual("AGE"));
    if (mode == 1) {
      EXPECT_EQ(age.asLong(), 12345);
      continue;
    }
    EXPECT_TRUE(age.isNil());
    EXPECT_EQ(s.lastError().GenCode, 34u);
    EXPECT_EQ(s.lastError().Description, "Field \"AGE\" : maximum length is 3 (Decimals 0)");
    EXPECT_EQ(s.lastError().ArgValue.asLong(), 12345);
  }
}

// The read is padded or cut, while the stored text keeps its 7 or 70000 characters.
TEST_F(FieldValuesTest, ShapingChangesOnlyTheValueReturned) {
  SmallTable s(1, Usual("abcdefg"));
  Usual memo(std::string(70000, 'm'));
  Served m(arr({field("NOTES", "M", 10)}), arr({arr({memo})}));
  EXPECT_EQ(m.table->FIELDGET(Usual(1)).asString().size(), 65635u);
  EXPECT_EQ(s.table->FIELDGET(Usual(1)).asString(), "abcde");
  EXPECT_EQ(s.table->Data().asArray()[0].asArray()[0].asString(), "abcdefg");
  EXPECT_EQ(m.table->Data().asArray()[0].asArray()[0].asString().size(), 70000u);
}

// A write pads "xyz" to "xyz  ", stores it, leaves a commit pending and sends code -1 naming the
// field.
TEST_F(FieldValuesTest, WritesAreTestedShapedAndAnnounced) {
  SmallTable s(0);
  s.client->clear();
  EXPECT_EQ(s.table->FIELDPUT(Usual("name"), Usual("xyz")).asString(), "xyz  ");
  EXPECT_EQ(s.table->Data().asArray()[0].asArray()[0].asString(), "xyz  ");
  EXPECT_TRUE(Probe::commitPending(*s.table));
  ASSERT_EQ(s.client->codes(), (std::vector<int>{-1}));
  EXPECT_EQ(s.client->notifications()[0].description.asSymbol(), Symbol("NAME"));

  // The same value again changes nothing and tells nobody.
  s.table->FIELDPUT(Usual("NAME"), Usual("xyz"));
  EXPECT_EQ(s.client->codes(), (std::vector<int>{-1}));

  // The integer 7 is stored and returned as a float of length 8 with 2 decimals.
  const Usual amount = s.table->FIELDPUT(Usual(2), Usual(7));
  EXPECT_TRUE(amount.isFloat());
  EXPECT_EQ(amount.floatLen(), 8);
  EXPECT_EQ(amount.floatDec(), 2);
  EXPECT_TRUE(s.table->Data().asArray()[0].asArray()[1].isFloat());

  // Commit adds code 1 with COMMIT as its description.
  EXPECT_TRUE(s.table->Commit());
  EXPECT_EQ(s.client->codes(), (std::vector<int>{-1, -1, 1}));
  EXPECT_EQ(s.client->notifications().back().description.asSymbol(), Symbol("COMMIT"));
}

TEST_F(FieldValuesTest, RefusedWritesLeaveTheRecordAlone) {
  struct Case {
    Usual field, value;
    uint32_t code;
    const char* description;
    const char* arg;
  } cases[] = {
      {Usual("NAME"), Usual(12), 33, "Field \"NAME\" : invalid data type, should be \"STRING\"",
       "uValue"},
      {Usual("AGE"), Usual(1234), 34, "Field \"AGE\" : maximum length is 3 (Decimals 0)", "uValue"},
      {Usual("AMOUNT"), Usual(123456.5), 34, "Field \"AMOUNT\" : maximum length is 8 (Decimals 2)",
       "uValue"},
      {Usual("NOPE"), Usual(1), 1, "Wrong field specification.", "uField"},
  };
  // In every mode a refused write returns nil, names FIELDPUT and the argument at fault, and sends
  // no notification. It also leaves no commit pending and the stored row untouched.
  for (int mode : {0, 1, 2}) {
    for (const Case& c : cases) {
      SmallTable s(mode);
      s.client->clear();
      EXPECT_TRUE(s.table->FIELDPUT(c.field, c.value).isNil());
      EXPECT_EQ(s.lastError().FuncSym, Symbol("FIELDPUT"));
      EXPECT_EQ(s.lastError().GenCode, c.code);
      EXPECT_EQ(s.lastError().Description, c.description);
      EXPECT_EQ(s.lastError().Arg, c.arg);
      EXPECT_TRUE(s.client->codes().empty());
      EXPECT_FALSE(Probe::commitPending(*s.table));
      const host::ArrayData& row = s.table->Data().asArray()[0].asArray();
      EXPECT_EQ(row[0].asString(), "ABC  ");
      EXPECT_EQ(row[1].asLong(), 3);
      EXPECT_EQ(row[2].asLong(), 1);
    }
  }
}

// Read-only and the end position both skip the write before any test, so even an unknown field or
// a wrong type gives back the value with no report.
TEST_F(FieldValuesTest, WritesAwayFromARecordOrReadOnlyAreSkippedSilently) {
  SmallTable s(1);
  s.table->ReadOnly(true);
  s.client->clear();
  EXPECT_EQ(s.table->FIELDPUT(Usual("NAME"), Usual(12)).asLong(), 12);
  s.table->ReadOnly(false);
  s.table->GoTo(Usual(2));  // the end position
  s.client->clear();
  EXPECT_EQ(s.table->FIELDPUT(Usual("NOPE"), Usual("x")).asString(), "x");
  EXPECT_TRUE(s.client->codes().empty());
  EXPECT_TRUE(s.client->errors().empty());
  EXPECT_EQ(s.table->Data().asArray()[0].asArray()[0].asString(), "ABC  ");
}

// With only one argument the report names no argument, but its value is the field given.
TEST_F(FieldValuesTest, WriteByNameInsistsOnBothArguments) {
  SmallTable s(1);
  EXPECT_TRUE(host::Send(s.self(), "FIELDPUT", Usual("NAME")).isNil());
  EXPECT_EQ(s.lastError().GenCode, 1u);
  EXPECT_EQ(s.lastError().Description, "Incorrect number of arguments.");
  EXPECT_EQ(s.lastError().Arg, "");
  EXPECT_EQ(s.lastError().ArgValue.asString(), "NAME");
  EXPECT_EQ(host::Send(s.self(), "FIELDPUT", Usual("NAME"), Usual("Q")).asString(), "Q    ");
}

// Record 2 has only one column, so reading or writing B reports code 2 and returns nil.
TEST_F(FieldValuesTest, AShortLaterRowIsABoundErrorNotACrash) {
  Served s(arr({field("A", "C", 1), field("B", "C", 1)}),
           arr({arr({Usual("a"), Usual("b")}), arr({Usual("a")})}));
  s.table->GoTo(Usual(2));
  EXPECT_TRUE(s.table->FIELDGET(Usual("B")).isNil());
  EXPECT_EQ(s.lastError().GenCode, 2u);
  EXPECT_TRUE(s.table->FIELDPUT(Usual("B"), Usual("x")).isNil());
  EXPECT_EQ(s.lastError().GenCode, 2u);
  // A row that is no array at all.
  s.table->Data().asArray()[1] = Usual("not a row");
  EXPECT_TRUE(s.table->FIELDGET(Usual("A")).isNil());
  EXPECT_EQ(s.lastError().FuncSym, Symbol("FIELDGET"));
}

// A table with no fields reads nil without any report.
TEST_F(FieldValuesTest, ATableWithoutFieldsReadsNil) {
  Served s(arr({}), arr({arr({Usual(1)})}));
  EXPECT_TRUE(s.table->FIELDGET(Usual(1)).isNil());
  EXPECT_TRUE(s.client->errors().empty());
}

}  // namespace
