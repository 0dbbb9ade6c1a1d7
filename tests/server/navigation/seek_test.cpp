// Seek: hard, soft and last seeks in ascending and descending orders, hidden
// records on the way, and the argument errors.
#include <gtest/gtest.h>

#include "host/value/settings.h"
#include "support/nav_fixture.h"
#include "support/server_probe.h"

namespace {

using host::Usual;
using qvtest::NavTest;

// One seek: the field type letter, one key per record in record order, the direction of the order,
// the value sought and the lSoft and lLast arguments.
struct SeekCase {
  const char* what;
  const char* type;
  std::vector<Usual> keys;
  bool descend;
  Usual value;
  bool soft;
  bool last;
  uint32_t lands;  // record landed on; 0: not found
};

// A parameterized fixture; each SeekCase below builds its own served table.
class SeekTable : public NavTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(SeekTable, LandsWhereTheKeysSay) {
  const SeekCase& c = GetParam();
  // C keys here are two characters, logic keys take 1 and dates 8, and 3 digits hold the numeric
  // keys up to 30.
  const int32_t width = c.type[0] == 'C' ? 2 : c.type[0] == 'L' ? 1 : c.type[0] == 'D' ? 8 : 3;
  serve(c.type, width, 0, c.keys);
  ASSERT_TRUE(makeOrder("BYK", c.descend));
  // Clearing first means the check below sees only the notifications sent by this seek.
  client->clear();
  const bool result = table->Seek(c.value, Usual(c.soft), Usual(c.last));
  EXPECT_EQ(result, c.lands != 0);
  EXPECT_EQ(found(), result);
  // A miss, hard or soft, parks the table at the end position, one past the last record.
  EXPECT_EQ(recNo(), c.lands != 0 ? c.lands : endRecord());
  // Found or not, a seek leaves both flags down.
  EXPECT_FALSE(table->Bof());
  EXPECT_FALSE(table->Eof());
  // Each seek, whether it hits or misses, sends code 2 and then code 3, in that order.
  EXPECT_EQ(client->codes(), (std::vector<int>{2, 3}));
}

// In ascending order the records are already in order: AB on 1, AC on 2, BA on 3.
const std::vector<Usual> kABACBA = {Usual("AB"), Usual("AC"), Usual("BA")};
// Records 1 and 2 hold equal keys, so record number breaks the tie: 1 comes first and 2 is last.
const std::vector<Usual> kABABAC = {Usual("AB"), Usual("AB"), Usual("AC")};
// A descending order visits records 1, 2, 3, that is 30, 20, 10; a soft seek for 15 stops at 20 on
// record 2, the smallest key not below it.
const std::vector<Usual> k302010 = {Usual(30), Usual(20), Usual(10)};
// Descending gives 1, 3, 2, with the two 20s in record-number order, so the first match is record
// 1 and lLast runs on to record 3.
const std::vector<Usual> k201020 = {Usual(20), Usual(10), Usual(20)};
// False sorts before true, so the ascending order is 2, 1, 3 and a soft seek for FALSE lands on
// record 2.
const std::vector<Usual> kTFT = {Usual(true), Usual(false), Usual(true)};
// Descending by date gives records 1, 3, 2; a soft seek for a value between those of records 2 and
// 3 lands on record 3.
const std::vector<Usual> kDays = {Usual(host::Date{2460300}), Usual(host::Date{2460100}),
                                  Usual(host::Date{2460200})};

INSTANTIATE_TEST_SUITE_P(
    Seeks, SeekTable,
    ::testing::Values(
        SeekCase{"hard hit", "C", kABACBA, false, Usual("AC"), false, false, 2},
        SeekCase{"hard miss", "C", kABACBA, false, Usual("AD"), false, false, 0},
        SeekCase{"soft to the next key", "C", kABACBA, false, Usual("AD"), true, false, 3},
        SeekCase{"soft past every key", "C", kABACBA, false, Usual("C"), true, false, 0},
        SeekCase{"hard prefix, not exact", "C", kABACBA, false, Usual("A"), false, false, 1},
        SeekCase{"first of equal keys", "C", kABABAC, false, Usual("AB"), false, false, 1},
        // lLast stops at the last equal key instead of running to the end.
        SeekCase{"last of equal keys", "C", kABABAC, false, Usual("AB"), false, true, 2},
        SeekCase{"soft last: keys equal to the one found", "C", kABABAC, false, Usual("AA"), true,
                 true, 2},
        SeekCase{"descending hard", "N", k302010, true, Usual(20), false, false, 2},
        SeekCase{"descending soft: smallest key not below", "N", k302010, true, Usual(15), true,
                 false, 2},
        SeekCase{"descending soft to the smallest", "N", k302010, true, Usual(5), true, false, 3},
        SeekCase{"descending soft past every key", "N", k302010, true, Usual(31), true, false, 0},
        // Equal keys in a descending order: first by record number, last the other end.
        SeekCase{"descending first of equal keys", "N", k201020, true, Usual(20), false, false, 1},
        SeekCase{"descending last of equal keys", "N", k201020, true, Usual(20), false, true, 3},
        SeekCase{"logic soft FALSE takes the first key", "L", kTFT, false, Usual(false), true,
                 false, 2},
        SeekCase{"logic hard TRUE", "L", kTFT, false, Usual(true), false, false, 1},
        SeekCase{"logic hard TRUE, last", "L", kTFT, false, Usual(true), false, true, 3},
        SeekCase{"date hard", "D", kDays, false, Usual(host::Date{2460200}), false, false, 3},
        SeekCase{"date soft, descending", "D", kDays, true, Usual(host::Date{2460150}), true, false,
                 3}),
    [](const auto& info) {
      // Gtest parameter names allow only letters, digits and underscores, so "hard hit" becomes
      // "hard_hit"; each description must stay unique after this mapping.
      std::string name = info.param.what;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

using SeekTest = NavTest;

TEST_F(SeekTest, ExactSettingDecidesWhetherAPrefixMatches) {
  serve("C", 3, 0, {Usual("AB "), Usual("ABC")});
  ASSERT_TRUE(makeOrder("BYK"));
  // With exact on, "AB" still matches "AB " but no longer matches "ABC".
  host::SetExact(true);
  EXPECT_TRUE(table->Seek(Usual("AB"), Usual(false), Usual(false)));
  EXPECT_EQ(recNo(), 1u);  // trailing blanks do not count
  EXPECT_TRUE(table->Seek(Usual("AB"), Usual(false), Usual(true)));
  EXPECT_EQ(recNo(), 1u);  // "ABC" is not equal to "AB" when exact
  // With exact off, "AB" is a prefix match for "ABC", so lLast runs on to record 2.
  host::SetExact(false);
  EXPECT_TRUE(table->Seek(Usual("AB"), Usual(false), Usual(true)));
  EXPECT_EQ(recNo(), 2u);
}

TEST_F(SeekTest, HiddenRecordsArePassedOverWithinTheMatch) {
  serve("C", 2, 0, {Usual("AB"), Usual("AB"), Usual("AC"), Usual("AB")});
  // The order is AB on 1, 2 and 4, then AC on 3.
  ASSERT_TRUE(makeOrder("BYK"));
  // The host hides deleted records, so each deletion below changes which matches are visible.
  host::SetDeleted(true);

  // A deleted first match: the next record with the key sought.
  Probe::setDeleted(*table, 1, true);
  EXPECT_TRUE(table->Seek(Usual("AB"), Usual(false), Usual(false)));
  EXPECT_EQ(recNo(), 2u);
  // lLast: the last visible record with the key, not the end of the order.
  Probe::setDeleted(*table, 4, true);
  // Record 4, the last AB in the order, is now hidden, so lLast stops at record 2.
  EXPECT_TRUE(table->Seek(Usual("AB"), Usual(false), Usual(true)));
  EXPECT_EQ(recNo(), 2u);
  // No visible record has the key: a hard seek fails rather than report
  // found on the next key ("AC").
  Probe::setDeleted(*table, 2, true);
  EXPECT_FALSE(table->Seek(Usual("AB"), Usual(false), Usual(false)));
  EXPECT_EQ(recNo(), endRecord());
  // A soft seek goes on to the next visible key.
  EXPECT_TRUE(table->Seek(Usual("AB"), Usual(true), Usual(false)));
  // All three AB records are hidden, so the soft seek lands on AC, record 3.
  EXPECT_EQ(recNo(), 3u);
}

// The filter hides only record 1; the seek skips it inside the match and still reports found.
TEST_F(SeekTest, AFilterRejectingTheFirstMatchDoesNotFailTheSeek) {
  serve("C", 2, 0, {Usual("AB"), Usual("AB"), Usual("AC")});
  ASSERT_TRUE(makeOrder("BYK"));
  Probe::setFilterBlock(*table, Usual(host::makeNativeBlock([](std::span<const Usual> args) {
    return Usual(qvtest::recNo(*static_cast<qv::qvMemTable*>(args[0].asObject())) != 1);
  })));
  EXPECT_TRUE(table->Seek(Usual("AB"), Usual(false), Usual(false)));
  EXPECT_EQ(recNo(), 2u);
}

TEST_F(SeekTest, NilValueAndNaturalOrderDoNotMove) {
  serve("C", 2, 0, {Usual("AB"), Usual("AC")});
  table->GoTo(Usual(2));
  client->clear();
  // With no order set, the seek fails without moving, yet it still sends codes 2 and 3.
  EXPECT_FALSE(table->Seek(Usual("AB"), Usual(), Usual()));  // natural order
  EXPECT_EQ(recNo(), 2u);
  EXPECT_EQ(client->codes(), (std::vector<int>{2, 3}));
  ASSERT_TRUE(makeOrder("BYK"));
  // With an order, a NIL value also fails without moving and reports no error.
  EXPECT_FALSE(table->Seek(Usual(), Usual(), Usual()));
  EXPECT_EQ(recNo(), 2u);
  EXPECT_FALSE(found());
  EXPECT_TRUE(client->errors().empty());
}

// A NIL lSoft takes the host's soft-seek setting: AC is missing, so the hard seek fails, and once
// the setting is on it lands on BA, record 2.
TEST_F(SeekTest, SoftSeekSettingStandsInForANilSoftArgument) {
  serve("C", 2, 0, {Usual("AB"), Usual("BA")});
  ASSERT_TRUE(makeOrder("BYK"));
  EXPECT_FALSE(table->Seek(Usual("AC"), Usual(), Usual()));
  host::SetSoftSeek(true);
  EXPECT_TRUE(table->Seek(Usual("AC"), Usual(), Usual()));
  EXPECT_EQ(recNo(), 2u);
}

TEST_F(SeekTest, EmptyTableAndEmptyOrder) {
  serve("C", 2, 0, {});
  ASSERT_TRUE(makeOrder("BYK"));
  // A seek on an empty table fails and leaves record 1, the end position, with both flags up,
  // unlike a miss on a table that has rows.
  EXPECT_FALSE(table->DBSSeek(Usual("AB"), Usual(), Usual()));
  EXPECT_EQ(recNo(), 1u);
  EXPECT_TRUE(table->Bof());
  EXPECT_TRUE(table->Eof());

  serve("C", 2, 0, {Usual("AB")});
  // A condition block that answers false for every record leaves the order with no keys, though
  // the table has one row.
  ASSERT_TRUE(table->SetOrderCondition(
      Usual(), Usual(host::makeNativeBlock([](std::span<const Usual>) { return Usual(false); })),
      {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
  ASSERT_TRUE(makeOrder("NONE"));
  EXPECT_FALSE(table->DBSSeek(Usual("AB"), Usual(), Usual()));
  // The miss lands on record 2, the end position of a one-row table, with both flags down.
  EXPECT_EQ(recNo(), 2u);
  EXPECT_FALSE(table->Bof());
  EXPECT_FALSE(table->Eof());
}

TEST_F(SeekTest, ArgumentErrorsAreReportedByTheEngine) {
  serve("C", 2, 0, {Usual("AB")});
  ASSERT_TRUE(makeOrder("BYK"));
  // A non-logic lSoft or lLast fails the seek with GenCode 1, reported under __DBSSEEK with the
  // argument's name.
  EXPECT_FALSE(table->Seek(Usual("AB"), Usual("Y"), Usual()));
  expectReport("__DBSSEEK", 1, "Invalid parameter", "lSoft");
  EXPECT_EQ(lastError().ArgValue.asString(), "Y");
  EXPECT_FALSE(found());
  EXPECT_FALSE(table->Seek(Usual("AB"), Usual(true), Usual(1)));
  expectReport("__DBSSEEK", 1, "Invalid parameter", "lLast");
  // A seek value the keys cannot be compared with.
  EXPECT_FALSE(table->Seek(Usual(5), Usual(), Usual()));
  EXPECT_EQ(lastError().FuncSym, host::Symbol("__DBSSEEK"));
  EXPECT_EQ(lastError().GenCode, 1u);
}

TEST_F(SeekTest, ARefusedMoveIsReportedBySeek) {
  serve("C", 2, 0, {Usual("AB"), Usual("AC")});
  ASSERT_TRUE(makeOrder("BYK"));
  table->GoTo(Usual(2));
  // The client refuses the move, so the seek fails, the report names SEEK rather than __DBSSEEK,
  // and record 2 stays current.
  client->answerIntentToMove(Usual(false));
  EXPECT_FALSE(table->Seek(Usual("AB"), Usual(), Usual()));
  expectReport("SEEK", 999, "IntentToMove returned false.");
  EXPECT_EQ(recNo(), 2u);
}

}  // namespace
