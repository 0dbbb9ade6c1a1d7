// The record pointer and the current record: moves in natural order, the
// end position, deleted records hidden by SetDeleted, field puts and their
// refusals.
#include <gtest/gtest.h>

#include "host/value/dates.h"
#include "host/value/settings.h"
#include "table_test_support.h"
#include "table_values.h"

namespace qvtest {
namespace {

using host::GenCode;
using host::Usual;

struct Position {
  uint32_t recNo;
  bool bof;
  bool eof;
};

// Compares record number, bof and eof together, and on failure reports all three as found and as
// wanted.
testing::AssertionResult at(Position want) {
  const Position got{host::RecNo(), host::Bof(), host::Eof()};
  if (got.recNo == want.recNo && got.bof == want.bof && got.eof == want.eof) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "at record " << got.recNo << " bof " << got.bof << " eof " << got.eof << ", want "
         << want.recNo << " bof " << want.bof << " eof " << want.eof;
}

class Records : public TableTest {
 protected:
  void SetUp() override {
    // Five records, with 2 and 4 deleted, opened in the selected area.
    writeSmall(path, 5, {2, 4});
    ASSERT_TRUE(host::DBUseArea(path));
  }

  // dir belongs to the TableTest base, which is built before this initializer runs, so the path
  // exists before SetUp writes to it.
  const std::string path = dir.file("t.dbf");
};

TEST_F(Records, MovesInNaturalOrder) {
  EXPECT_TRUE(at({1, false, false}));  // opening stands on the top record
  // A move back from the top stays on record 1 and only raises bof.
  host::DBSkip(-1);
  EXPECT_TRUE(at({1, true, false}));
  // 1 + 3 lands on record 4, which is deleted but still shown while SetDeleted is off.
  host::DBSkip(3);
  EXPECT_TRUE(at({4, false, false}));
  EXPECT_TRUE(host::Deleted());
  // Skipping past the last record stops on LastRec() + 1, the end position, with eof set.
  host::DBSkip(5);
  EXPECT_TRUE(at({6, false, true}));
  host::DBSkip(-1);
  EXPECT_TRUE(at({5, false, false}));
  // A GoTo beyond the table also gives the end position rather than record 9.
  host::DBGoTo(9);
  EXPECT_TRUE(at({6, false, true}));
  host::DBGoBottom();
  EXPECT_TRUE(at({5, false, false}));
  host::DBGoTo(2);
  host::DBSkip(0);
  EXPECT_TRUE(at({2, false, false}));
  host::DBGoTop();
  EXPECT_TRUE(at({1, false, false}));
}

TEST_F(Records, SetDeletedHidesDeletedRecordsFromEveryMoveButGoTo) {
  host::SetDeleted(true);
  host::DBGoTop();
  // Skips pass over the hidden records 2 and 4 without counting them: 1 to 3 to 5, and -2 from 5
  // reaches 1.
  host::DBSkip(1);
  EXPECT_TRUE(at({3, false, false}));
  host::DBSkip(1);
  EXPECT_TRUE(at({5, false, false}));
  host::DBSkip(-2);
  EXPECT_TRUE(at({1, false, false}));
  host::DBGoTo(4);
  EXPECT_TRUE(at({4, false, false}));
  ASSERT_TRUE(host::DBDelete());
  host::DBGoTo(5);
  ASSERT_TRUE(host::DBDelete());
  // With 2, 4 and 5 deleted, the bottom visible record is 3.
  host::DBGoBottom();
  EXPECT_TRUE(at({3, false, false}));
  host::DBGoTo(1);
  ASSERT_TRUE(host::DBDelete());
  host::DBGoTo(3);
  ASSERT_TRUE(host::DBDelete());
  host::DBGoTop();  // nothing left to show: at both ends
  EXPECT_TRUE(at({6, true, true}));
}

TEST_F(Records, MarksAndRecallsReachTheFile) {
  host::DBGoTo(2);
  ASSERT_TRUE(host::DBRecall());
  host::DBGoTo(3);
  ASSERT_TRUE(host::DBDelete());
  ASSERT_TRUE(host::DBCloseArea());
  ASSERT_TRUE(host::DBUseArea(path));
  // After reopening, the recall of 2, the mark on 3 and the earlier mark on 4 all read from the
  // file.
  for (uint32_t r = 1; r <= 5; ++r) {
    host::DBGoTo(r);
    EXPECT_EQ(host::Deleted(), r == 3 || r == 4) << "record " << r;
  }
}

TEST_F(Records, TheEndPositionReadsBlanksAndTakesNoWrites) {
  host::DBGoBottom();
  host::DBSkip(1);
  // At the end position fields read as blanks of their type: 0 for the number, eight spaces for
  // the 8-wide text.
  EXPECT_TRUE(sameValue(host::DBFieldGet(1), Usual(0)));
  EXPECT_TRUE(sameValue(host::DBFieldGet(2), Usual("        ")));
  // Writes there fail with Failure, and LastRec staying 5 shows that no record was added.
  EXPECT_FALSE(host::DBFieldPut(1, Usual(3)));
  EXPECT_EQ(host::DBLastError().genCode, GenCode::Failure);
  EXPECT_FALSE(host::DBDelete());
  EXPECT_EQ(host::LastRec(), 5u);
}

TEST_F(Records, AnEmptyTableIsAtBothEndsUntilAnAppend) {
  const std::string empty = dir.file("empty.dbf");
  writeSmall(empty, 0);
  ASSERT_TRUE(host::DBUseArea(empty));
  // An empty table opens on record 1, which is LastRec() + 1, with both bof and eof set.
  EXPECT_TRUE(at({1, true, true}));
  host::DBGoBottom();
  EXPECT_TRUE(at({1, true, true}));
  ASSERT_TRUE(host::DBAppend());
  EXPECT_TRUE(at({1, false, false}));
  EXPECT_FALSE(host::Deleted());
}

TEST_F(Records, RefusedValuesLeaveTheRecordAsItWas) {
  const std::vector<host::TableField> fields = {{"TEXT", 'C', 4, 0},
                                                {"NUMBER", 'N', 6, 2},
                                                {"BORN", 'D', 8, 0},
                                                {"OK", 'L', 1, 0},
                                                {"NOTE", 'M', 10, 0}};
  const std::string all = dir.file("all.dbf");
  ASSERT_TRUE(host::DBCreate(all, fields));
  ASSERT_TRUE(host::DBUseArea(all));
  ASSERT_TRUE(host::DBAppend());
  const Usual stored[] = {Usual("abcd"), Usual::fromFloat(1.5, 6, 2),
                          Usual(host::Date{host::DayNumber(2001, 2, 3)}), Usual(true),
                          Usual("memo")};
  for (uint32_t f = 1; f <= 5; ++f) ASSERT_TRUE(host::DBFieldPut(f, stored[f - 1]));
  // Wrong types give DataType. 1000 and -100 need seven characters at 2 decimals, one more than
  // the width 6, so they give DataWidth. Field numbers outside 1 to 5 give Argument.
  const struct {
    uint32_t field;
    Usual value;
    GenCode code;
  } refused[] = {
      {1, Usual(5), GenCode::DataType},          {2, Usual("5"), GenCode::DataType},
      {2, Usual(1000), GenCode::DataWidth},      {2, Usual(-100), GenCode::DataWidth},
      {3, Usual("20010203"), GenCode::DataType}, {4, Usual(1), GenCode::DataType},
      {5, Usual(1), GenCode::DataType},          {0, Usual("x"), GenCode::Argument},
      {6, Usual("x"), GenCode::Argument},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(host::DBFieldPut(r.field, r.value)) << "field " << r.field;
    EXPECT_EQ(host::DBLastError().genCode, r.code) << "field " << r.field;
  }
  // Re-reading record 1 after the commit shows that the refused puts changed nothing.
  host::DBCommit();
  host::DBGoTo(1);
  for (uint32_t f = 1; f <= 5; ++f) EXPECT_TRUE(sameValue(host::DBFieldGet(f), stored[f - 1]));
}

TEST_F(Records, ValuesAreShapedToTheirFields) {
  host::SetDecimalSep(',');  // a file's point is "." whatever the setting
  const std::vector<host::TableField> fields = {{"TEXT", 'C', 4, 0}, {"NUMBER", 'N', 6, 2}};
  const std::string shaped = dir.file("shaped.dbf");
  ASSERT_TRUE(host::DBCreate(shaped, fields));
  ASSERT_TRUE(host::DBUseArea(shaped));
  ASSERT_TRUE(host::DBAppend());
  ASSERT_TRUE(host::DBFieldPut(1, Usual("abcdef")));
  // -2.675 has no exact double, and the stored one is slightly closer to zero, yet the file must
  // get -2.68, not the -2.67 that rounding that binary value would give.
  ASSERT_TRUE(host::DBFieldPut(2, Usual(-2.675)));
  ASSERT_TRUE(host::DBCloseArea());
  // Record 1 starts at byte 97 = 32 * 3 + 1. It holds the flag, the text clipped to abcd, and
  // -2.68 right-aligned in 6 with a point.
  EXPECT_EQ(readFile(shaped).substr(32 * 3 + 1, 11), " abcd -2.68");
}

TEST_F(Records, AChangedMemoReadsItsNewText) {
  const std::vector<host::TableField> fields = {{"NOTE", 'M', 10, 0}};
  for (const char* driver : {"DBFNTX", "DBFCDX", "DBFMDX"}) {
    const std::string memos = dir.file(std::string(driver) + ".dbf");
    ASSERT_TRUE(host::DBCreate(memos, fields, {driver}));
    ASSERT_TRUE(host::DBUseArea(memos, {driver}, {.newArea = false}));
    ASSERT_TRUE(host::DBAppend());
    // 600 bytes span more than one memo block, and the later one-byte text must still read as just
    // b.
    ASSERT_TRUE(host::DBFieldPut(1, Usual(std::string(600, 'a'))));
    ASSERT_TRUE(host::DBFieldPut(1, Usual("b")));
    ASSERT_TRUE(host::DBAppend());
    ASSERT_TRUE(host::DBFieldPut(1, Usual("c")));
    // Emptying a memo makes it read back as the empty string.
    ASSERT_TRUE(host::DBFieldPut(1, Usual("")));
    host::DBGoTop();
    EXPECT_TRUE(sameValue(host::DBFieldGet(1), Usual("b"))) << driver;
    host::DBSkip(1);
    EXPECT_TRUE(sameValue(host::DBFieldGet(1), Usual(""))) << driver;
  }
}

TEST_F(Records, OnlyADbaseThreeMemoCannotHoldTheEndOfMemoByte) {
  const std::vector<host::TableField> fields = {{"NOTE", 'M', 10, 0}};
  // The literal is split so that b is not taken into the \x1A escape, and the explicit length
  // keeps all three bytes.
  const std::string binary(
      "a\x1A"
      "b",
      3);
  for (const char* driver : {"DBFNTX", "DBFCDX", "DBFMDX"}) {
    const std::string memos = dir.file(std::string(driver) + ".dbf");
    ASSERT_TRUE(host::DBCreate(memos, fields, {driver}));
    ASSERT_TRUE(host::DBUseArea(memos, {driver}, {.newArea = false}));
    ASSERT_TRUE(host::DBAppend());
    const bool dbase3 = std::string(driver) == "DBFNTX";
    // Only DBFNTX refuses the put and leaves the memo empty; the other drivers store and return
    // the three bytes.
    EXPECT_EQ(host::DBFieldPut(1, Usual(binary)), !dbase3) << driver;
    EXPECT_TRUE(sameValue(host::DBFieldGet(1), Usual(dbase3 ? "" : binary))) << driver;
  }
}

}  // namespace
}  // namespace qvtest
