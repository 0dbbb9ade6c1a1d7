// Work areas: numbers, the current area, selection, aliases, sharing,
// read-only areas, drivers, and the last error they leave.
#include <gtest/gtest.h>

#include "table_test_support.h"

namespace qvtest {
namespace {

using host::GenCode;

// Reads only the general code of the last recorded error; the tests check it right after a failing
// call, because a later success leaves the record as it was (see TheLastErrorBuildsAnErrorObject).
GenCode lastCode() {
  return host::DBLastError().genCode;
}

// Every test starts with two small tables written to the test directory and no area open yet.
class WorkAreas : public TableTest {
 protected:
  void SetUp() override {
    // Two records each, so an append to a lone open of a table lands on record 3, as
    // ASharedTableWritesOnlyWhileNoOtherOpenExists checks.
    writeSmall(a, 2);
    writeSmall(b, 2);
  }

  // The aliases A and B that the tests expect come from these file names.
  const std::string a = dir.file("a.dbf");
  const std::string b = dir.file("b.dbf");
};

// Each open that asks for a new area takes the next free number and selects it. Without a driver
// name the open uses DBFNTX. An unused area is not Used, and its alias and driver name are both
// empty strings.
TEST_F(WorkAreas, NewAreasAreNumberedFromOneAndBecomeCurrent) {
  EXPECT_EQ(host::DBGetSelect(), 1u);
  ASSERT_TRUE(host::DBUseArea(a));
  ASSERT_TRUE(host::DBUseArea(b, {"DBFCDX"}));
  EXPECT_EQ(host::DBGetSelect(), 2u);
  EXPECT_EQ(host::Alias(1), "A");
  EXPECT_EQ(host::Alias(), "B");
  EXPECT_EQ(host::RDDName(1), "DBFNTX");
  EXPECT_EQ(host::RDDName(2), "DBFCDX");
  EXPECT_TRUE(host::Used(1));
  EXPECT_FALSE(host::Used(3));
  EXPECT_EQ(host::Alias(3), "");
  EXPECT_EQ(host::RDDName(3), "");
}

// Select looks an alias up and returns its number, or 0 when no area has it, without moving the
// current area. DBSelect moves to the area and returns the one that was current before.
TEST_F(WorkAreas, SelectionByNumberAndByAlias) {
  ASSERT_TRUE(host::DBUseArea(a));
  ASSERT_TRUE(host::DBUseArea(b));
  EXPECT_EQ(host::Select("a"), 1u);  // any case; the current area stays
  EXPECT_EQ(host::DBGetSelect(), 2u);
  EXPECT_EQ(host::Select("NONE"), 0u);
  EXPECT_EQ(host::DBSelect(1), std::optional<uint32_t>(2));
  EXPECT_EQ(host::DBGetSelect(), 1u);
  // The newly selected table stands on its first record.
  EXPECT_EQ(host::RecNo(), 1u);
  // An unused area may be selected; area 0 means the lowest unused one.
  EXPECT_EQ(host::DBSetSelect(7), 7u);
  EXPECT_FALSE(host::Used());
  // Areas 1 and 2 are in use, so 0 picks 3 even though 7 is current.
  EXPECT_EQ(host::DBSetSelect(0), 3u);
}

// Area 4 is made current first, so the test can see that a refused number leaves it current.
// DBSetSelect reports the refusal as 0 and DBSelect as an empty optional.
TEST_F(WorkAreas, SelectionOutOfRangeFailsAndChangesNothing) {
  host::DBSetSelect(4);
  EXPECT_EQ(host::DBSetSelect(host::kMaxWorkAreas + 1), 0u);
  EXPECT_EQ(lastCode(), GenCode::Argument);
  EXPECT_EQ(host::DBSelect(host::kMaxWorkAreas + 1), std::nullopt);
  EXPECT_EQ(host::DBGetSelect(), 4u);
}

// Aliases compare in any case, so "x" clashes with "X". The failed open uses no area and keeps
// area 1 current. Closing area 1 frees the alias, and it is stored in upper case.
TEST_F(WorkAreas, AnAliasIsUniqueAmongOpenAreas) {
  ASSERT_TRUE(host::DBUseArea(a, {}, {.alias = "X"}));
  EXPECT_FALSE(host::DBUseArea(b, {}, {.alias = "x"}));
  EXPECT_EQ(lastCode(), GenCode::AliasInUse);
  EXPECT_FALSE(host::Used(2));
  EXPECT_EQ(host::DBGetSelect(), 1u);
  ASSERT_TRUE(host::DBCloseArea());
  EXPECT_TRUE(host::DBUseArea(b, {}, {.alias = "x"}));
  EXPECT_EQ(host::Alias(), "X");
}

// A given alias that starts with a digit, holds a hyphen or is a blank is refused. Aliases made
// from file names are upper-cased, a hyphen becomes an underscore and a leading digit gets one put
// before it.
TEST_F(WorkAreas, AliasesGivenAndMadeFromFileNames) {
  for (const char* illegal : {"1ABC", "A-B", " "}) {
    EXPECT_FALSE(host::DBUseArea(a, {}, {.alias = illegal})) << illegal;
    EXPECT_EQ(lastCode(), GenCode::IllegalAlias) << illegal;
  }
  const struct {
    const char* file;
    const char* alias;
  } made[] = {{"my-file.dbf", "MY_FILE"}, {"2024.dbf", "_2024"}, {"plain", "PLAIN"}};
  for (const auto& m : made) {
    // A table with no records is enough, since only the alias matters here.
    writeSmall(dir.file(m.file), 0);
    ASSERT_TRUE(host::DBUseArea(dir.file(m.file))) << m.file;
    EXPECT_EQ(host::Alias(), m.alias);
  }
}

// Area 5 is current but holds no table. Writes and closing fail with NotInUse, while DBFieldGet
// gives NIL and RecNo gives 0.
TEST_F(WorkAreas, OperationsOnAnUnusedAreaFailWithNotInUse) {
  host::DBSetSelect(5);
  EXPECT_FALSE(host::DBAppend());
  EXPECT_EQ(lastCode(), GenCode::NotInUse);
  EXPECT_TRUE(host::DBFieldGet(1).isNil());
  EXPECT_FALSE(host::DBCloseArea());
  EXPECT_EQ(host::RecNo(), 0u);
  EXPECT_EQ(lastCode(), GenCode::NotInUse);
}

// With newArea false the table opens in the current area 1 and replaces A there, so no area has
// the alias A any more.
TEST_F(WorkAreas, OpeningInTheCurrentAreaClosesItsTableFirst) {
  ASSERT_TRUE(host::DBUseArea(a));
  ASSERT_TRUE(host::DBUseArea(b, {}, {.newArea = false}));
  EXPECT_EQ(host::DBGetSelect(), 1u);
  EXPECT_EQ(host::Alias(1), "B");
  EXPECT_EQ(host::Select("A"), 0u);
}

// While the file is open exclusively, a second open fails with Open. After SetExclusive(true) a
// plain open is exclusive too, so even an explicit shared open is then kept out.
TEST_F(WorkAreas, AnExclusiveOpenKeepsEveryOtherOut) {
  ASSERT_TRUE(host::DBUseArea(a, {}, {.shared = false}));
  EXPECT_FALSE(host::DBUseArea(a, {}, {.alias = "AGAIN"}));
  EXPECT_EQ(lastCode(), GenCode::Open);
  EXPECT_EQ(host::DBLastError().osCode, 32u);
  host::SetExclusive(true);
  host::DBCloseAll();
  ASSERT_TRUE(host::DBUseArea(a));
  EXPECT_FALSE(host::DBUseArea(a, {}, {.alias = "AGAIN", .shared = true}));
}

// The same file opened twice: an append fails with Write while both opens exist.
TEST_F(WorkAreas, ASharedTableWritesOnlyWhileNoOtherOpenExists) {
  ASSERT_TRUE(host::DBUseArea(a));
  ASSERT_TRUE(host::DBUseArea(a, {}, {.alias = "AGAIN"}));
  EXPECT_FALSE(host::DBAppend());
  EXPECT_EQ(lastCode(), GenCode::Write);
  ASSERT_TRUE(host::DBCloseArea());
  // Closing area 2 leaves it current but unused, so area 1 must be selected before the append,
  // which becomes record 3.
  host::DBSelect(1);
  ASSERT_TRUE(host::DBAppend());
  EXPECT_EQ(host::RecNo(), 3u);
}

// Append, field put and delete each fail with ReadOnly, and the first field keeps its value of 1.
TEST_F(WorkAreas, AReadOnlyAreaRefusesEveryWrite) {
  ASSERT_TRUE(host::DBUseArea(a, {}, {.readOnly = true}));
  EXPECT_FALSE(host::DBAppend());
  EXPECT_EQ(lastCode(), GenCode::ReadOnly);
  EXPECT_FALSE(host::DBFieldPut(1, host::Usual(9)));
  EXPECT_EQ(lastCode(), GenCode::ReadOnly);
  EXPECT_FALSE(host::DBDelete());
  EXPECT_EQ(lastCode(), GenCode::ReadOnly);
  EXPECT_EQ(host::DBFieldGet(1).asLong(), 1);
}

// A failed open records the general code, an OS code, a description holding the path, the function
// name and the driver name as the caller wrote it. DBErrorObject builds an error object from that
// record.
TEST_F(WorkAreas, TheLastErrorBuildsAnErrorObject) {
  const std::string missing = dir.file("missing.dbf");
  ASSERT_FALSE(host::DBUseArea(missing, {"dbfcdx"}));
  const host::Ref<host::Error> e = host::DBErrorObject();
  EXPECT_EQ(e->GenCode, host::number(GenCode::Open));
  EXPECT_EQ(e->OsCode, 2u);
  EXPECT_NE(e->Description.find(missing), std::string::npos) << e->Description;
  EXPECT_EQ(e->FuncSym.name(), "DBUSEAREA");
  EXPECT_EQ(e->SubSystem, "dbfcdx");
  // A success leaves it as it was.
  ASSERT_TRUE(host::DBUseArea(a));
  EXPECT_EQ(host::DBLastError().genCode, GenCode::Open);
}

// Given a name in any case, DBRDDInfo makes it the default and returns the previous default. A
// memo table made under DBFCDX gets that first header byte and a .fpt file beside it. An unknown
// name returns empty, sets Unsupported and keeps DBFCDX.
TEST_F(WorkAreas, TheDefaultDriverWritesNewTables) {
  EXPECT_EQ(host::DBRDDInfo(), "DBFNTX");
  EXPECT_EQ(host::DBRDDInfo("dbfcdx"), "DBFNTX");
  EXPECT_EQ(host::DBRDDInfo(), "DBFCDX");
  const std::string memo = dir.file("memo.dbf");
  ASSERT_TRUE(host::DBCreate(memo, std::vector<host::TableField>{{"NOTE", 'M', 10, 0}}));
  EXPECT_EQ(static_cast<uint8_t>(readFile(memo)[0]), 0xF5);
  EXPECT_TRUE(std::filesystem::exists(dir.file("memo.fpt")));
  EXPECT_EQ(host::DBRDDInfo("NOPE"), "");
  EXPECT_EQ(lastCode(), GenCode::Unsupported);
  EXPECT_EQ(host::DBRDDInfo(), "DBFCDX");
}

// One unknown name in the list makes the whole creation fail. The description names it, and no
// file is left. MakeDriverList trims and upper-cases names, gives DBFNTX for an empty first name
// and puts the further names after the first.
TEST_F(WorkAreas, EveryNameOfADriverListMustBeADriver) {
  const std::string c = dir.file("c.dbf");
  EXPECT_FALSE(host::DBCreate(c, kSmallFields, {"DBFNTX", "NOPE"}));
  EXPECT_EQ(lastCode(), GenCode::Unsupported);
  EXPECT_NE(host::DBLastError().description.find("NOPE"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(c));
  EXPECT_EQ(host::MakeDriverList("", {}), host::DriverList{"DBFNTX"});
  const std::string more[] = {"dbfcdx"};
  EXPECT_EQ(host::MakeDriverList(" dbfmdx ", more), (host::DriverList{"DBFMDX", "DBFCDX"}));
}

}  // namespace
}  // namespace qvtest
