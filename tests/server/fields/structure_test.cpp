// The DbStruct assign: normalising structures in the three data-format
// modes, refusing bad rows, the blank row.
#include <gtest/gtest.h>

#include <string>

#include "host/object/class_info.h"
#include "support/mem_table.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using StructureTest = HostTest;

// A normalised row as text, "NAME C 10 0", or "refused".
std::string normalised(const Usual& row, uint32_t mode) {
  // Normalises a structure of this one row in the given mode; an empty result means the row was
  // refused, and otherwise only the first FieldDef is rendered as name, type, length and decimals
  // with single blanks between them.
  const auto fields = qv::fields::Structure::normalise(arr({row}), mode);
  if (!fields) return "refused";
  const qv::fields::FieldDef& f = fields->at(0);
  return f.name + " " + f.type + " " + std::to_string(f.len) + " " + std::to_string(f.dec);
}

// The name of field 1, as the DbStruct access shows it.
std::string firstFieldName(qv::qvMemTable& t) {
  // DbStruct() with no argument yields the structure as an array of rows, so element 0 of row 0 is
  // the name of the first field.
  return std::string(t.DbStruct().asArray()[0].asArray()[0].asString());
}

// Worked rows: "name " with C 300 2 becomes NAME C 255 0, because the name is trimmed and
// upper-cased, the length is capped at 255 and the decimals are dropped. N 5 4 is widened to 7 so
// that the decimals fit. Modes 1 and 2 also remove inner blanks (FIRSTNAME). Mode 2 cuts names to
// ten characters and refuses the O and U types. A DWord length is accepted, and a fifth element is
// ignored.
TEST_F(StructureTest, RowsAreNormalisedPerMode) {
  const Usual dword10 = Usual::fromNumber(host::UsualType::DWord, 10);
  struct Case {
    Usual row;
    std::string mode0, mode1, mode2;
  } cases[] = {
      {field("name ", "c", 300, 2), "NAME C 255 0", "NAME C 255 0", "NAME C 255 0"},
      {field("amount", "N", 5, 4), "AMOUNT N 7 4", "AMOUNT N 7 4", "AMOUNT N 7 4"},
      {field("big", "n", 30, 20), "BIG N 19 15", "BIG N 19 15", "BIG N 19 15"},
      {field("price", "N", 10, 2), "PRICE N 10 2", "PRICE N 10 2", "PRICE N 10 2"},
      {field("memo", "m", 1), "MEMO M 10 0", "MEMO M 10 0", "MEMO M 10 0"},
      {field("born", "D", 3, 2), "BORN D 8 0", "BORN D 8 0", "BORN D 8 0"},
      {field("ok", "l", 5, 5), "OK L 1 0", "OK L 1 0", "OK L 1 0"},
      {field(" first name ", "C", 10), "FIRST NAME C 10 0", "FIRSTNAME C 10 0", "FIRSTNAME C 10 0"},
      {field("abcdefghijklmn", "C", 5), "ABCDEFGHIJKLMN C 5 0", "ABCDEFGHIJKLMN C 5 0",
       "ABCDEFGHIJ C 5 0"},
      {field("obj", "O", 7, 3), "OBJ O 7 3", "OBJ O 7 3", "refused"},
      {field("any", "u", 1), "ANY U 1 0", "ANY U 1 0", "refused"},
      {arr({Usual("w"), Usual("C"), dword10, Usual(0), Usual("extra")}), "W C 10 0", "W C 10 0",
       "W C 10 0"},
  };
  // Each row is checked in all three modes, so one case pins down how the modes differ.
  for (const Case& c : cases) {
    EXPECT_EQ(normalised(c.row, 0), c.mode0);
    EXPECT_EQ(normalised(c.row, 1), c.mode1);
    EXPECT_EQ(normalised(c.row, 2), c.mode2);
  }
}

// Each bad row follows a valid OK row, so the whole structure is refused. The error names DBSTRUCT
// and auStruct with GenCode 1. The six standard fields, the first name and the blank row all stay
// as they were, and the client receives no notification.
TEST_F(StructureTest, BadRowsAreRefusedWithoutChangingAnything) {
  // The refusals cover a zero length, negative decimals, a length given as a float (where a DWord
  // is accepted), a type that is long, blank-led, unknown or empty, a blank or non-string name, a
  // numeric type, a row of three elements and a bare string instead of a row.
  const Usual bad[] = {
      field("A", "C", 0),
      field("A", "N", 5, -1),
      arr({Usual("A"), Usual("C"), Usual(10.0), Usual(0)}),
      field("A", "NUMERIC", 5),
      field("A", " N", 5),
      field("A", "X", 5),
      field("A", "", 5),
      field("   ", "C", 5),
      arr({Usual(1), Usual("C"), Usual(5), Usual(0)}),
      arr({Usual("A"), Usual(67), Usual(5), Usual(0)}),
      arr({Usual("A"), Usual("C"), Usual(5)}),
      Usual("A C 5 0"),
  };
  for (const Usual& row : bad) {
    // A fresh server for each row keeps a refusal from one case from hiding another.
    Served s(standardStructure(), arr({}));
    // The blank row is captured before the call so that the identity check below can tell whether
    // it was rebuilt.
    const Usual blankBefore = Probe::blankRow(*s.table);
    s.client->clear();
    EXPECT_FALSE(s.table->DbStruct(arr({field("OK", "C", 1), row})));
    EXPECT_EQ(s.lastError().FuncSym, Symbol("DBSTRUCT"));
    EXPECT_EQ(s.lastError().GenCode, 1u);
    EXPECT_EQ(s.lastError().Description, "Invalid parameter");
    EXPECT_EQ(s.lastError().Arg, "auStruct");
    EXPECT_EQ(s.table->nFieldCount, 6u);
    EXPECT_EQ(firstFieldName(*s.table), "NAME");
    EXPECT_EQ(Probe::blankRow(*s.table).identity(), blankBefore.identity());
    EXPECT_EQ(s.client->codes(), (std::vector<int>{}));
  }
}

// "Name" and " NAME " both normalise to NAME, so the pair is refused as a duplicate.
TEST_F(StructureTest, NamesMustBeUniqueAfterNormalising) {
  Served s(arr({}), arr({}));
  EXPECT_FALSE(s.table->DbStruct(arr({field("Name", "C", 5), field(" NAME ", "N", 3)})));
  EXPECT_EQ(s.lastError().Arg, "auStruct");
  // Mode 0 keeps inner blanks, so these two differ there and not in mode 1.
  const Usual twoWords = arr({field("A B", "C", 5), field("AB", "C", 5)});
  // In the mode a server starts in, the inner blank of "A B" is removed and the name clashes with
  // "AB". After DataFormat(0) the blank is kept and the same structure is accepted.
  EXPECT_FALSE(s.table->DbStruct(twoWords));
  s.table->DataFormat(0);
  EXPECT_TRUE(s.table->DbStruct(twoWords));
}

// In mode 2, the numeric field with decimals gets a float that carries its own length and
// decimals; in the other modes it gets a long. The N0 field is a long in every mode. The date's
// day is 0, the logic is false, and character and memo fields are empty. An O field holds a null
// object and a U field holds NIL.
TEST_F(StructureTest, TheBlankRowHoldsEachTypesEmptyValue) {
  const Usual structure = arr({field("C", "C", 3), field("N2", "N", 8, 2), field("N0", "N", 5),
                               field("D", "D", 8), field("L", "L", 1), field("M", "M", 10)});
  for (int mode : {0, 1, 2}) {
    // The third argument of Served selects the data-format mode.
    Served s(structure, arr({}), Usual(mode));
    const host::ArrayData& blank = Probe::blankRow(*s.table).asArray();
    ASSERT_EQ(blank.size(), 6u);
    EXPECT_EQ(blank[0].asString(), "");
    if (mode == 2) {
      EXPECT_TRUE(blank[1].isFloat());
      EXPECT_EQ(blank[1].floatLen(), 4);
      EXPECT_EQ(blank[1].floatDec(), 2);
    } else {
      EXPECT_TRUE(blank[1].isLong());
    }
    EXPECT_EQ(blank[1].asDouble(), 0.0);
    EXPECT_TRUE(blank[2].isLong());
    EXPECT_EQ(blank[3].asDate().day, 0);
    EXPECT_FALSE(blank[4].asLogic());
    EXPECT_EQ(blank[5].asString(), "");
  }
  Served s(arr({field("O", "O", 1), field("U", "U", 1)}), arr({}));
  EXPECT_EQ(Probe::blankRow(*s.table).asArray()[0].asObject(), nullptr);
  EXPECT_TRUE(Probe::blankRow(*s.table).asArray()[1].isNil());
}

TEST_F(StructureTest, AStructureChangesOnlyWhileTheTableHasNoRecords) {
  Served s(standardStructure(), standardRows(1));
  s.client->clear();
  // While the table holds a record, the DbStruct assign answers FALSE and reports no error, and
  // the field count stays at 6.
  EXPECT_FALSE(host::IVarPut(s.self(), Symbol("DbStruct"), arr({field("X", "C", 1)})).asLogic());
  EXPECT_TRUE(s.client->errors().empty());
  EXPECT_EQ(s.table->nFieldCount, 6u);

  // After Use with an empty row array the table has no records, so the assign goes through: it
  // rebuilds the field objects, keeps the table in use and sends the client notification 10.
  s.table->Use(arr({}), false);
  s.client->clear();
  EXPECT_TRUE(s.table->DbStruct(arr({field("X", "C", 1)})));
  EXPECT_EQ(s.table->nFieldCount, 1u);
  EXPECT_EQ(s.table->aFieldObjects.asArray().size(), 1u);
  EXPECT_TRUE(s.table->Used());
  EXPECT_EQ(s.client->codes(), (std::vector<int>{10}));
}

// The DbStruct access returns a copy: row 2 reads PRICE N 8 2, and writing into the copy leaves
// the table's first name as NAME.
TEST_F(StructureTest, TheAccessGivesACopy) {
  Served s;
  Usual copy = host::IVarGet(s.self(), Symbol("DbStruct"));
  ASSERT_EQ(copy.asArray().size(), 6u);
  const host::ArrayData& price = copy.asArray()[2].asArray();
  EXPECT_EQ(price[0].asString(), "PRICE");
  EXPECT_EQ(price[1].asString(), "N");
  EXPECT_EQ(price[2].asLong(), 8);
  EXPECT_EQ(price[3].asLong(), 2);
  copy.asArray()[0].asArray()[0] = Usual("CHANGED");
  EXPECT_EQ(firstFieldName(*s.table), "NAME");
}

}  // namespace
