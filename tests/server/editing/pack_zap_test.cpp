// Pack (every marked record leaves the table in one pass) and Zap.
#include <gtest/gtest.h>

#include <vector>

#include "editing_table.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using PackTest = HostTest;

const Usual kNil;

// Records 2 and 4 both hold 1 and are the two marked below, so the survivors 5, 4 and 3 become
// records 1 to 3. Each order then lists them as record:key, for example "3:3 2:4 1:5" ascending.
TEST_F(PackTest, PackKeepsTheLiveRecordsInOrderWithTheirKeys) {
  Usual rows = numbersRows({5, 1, 4, 1, 3});
  Served s(numbersStructure(), rows);
  // The third argument of createOrder is passed as the unique flag and the fourth as the
  // descending flag, the same way expectOrdersAsBuilt passes them.
  ASSERT_TRUE(createOrder(*s.table, "UP", "N"));
  ASSERT_TRUE(createOrder(*s.table, "ONCE", "N", Usual(true)));
  ASSERT_TRUE(createOrder(*s.table, "DOWN", "N", Usual(false), Usual(true)));
  Probe::setDeleted(*s.table, 2, true);
  Probe::setDeleted(*s.table, 4, true);
  s.table->SetViewDeleted(2);
  s.table->GoTo(Usual(5));
  s.client->clear();
  // Pack is sent by name, so the call goes through late binding and its LOGIC result is read back.
  EXPECT_TRUE(host::Send(s.self(), "Pack").asLogic());
  EXPECT_EQ(valuesOf(*s.table), (std::vector<int>{5, 4, 3}));
  EXPECT_EQ(rows.asArray().size(), 3u) << "the caller's array is packed in place";
  EXPECT_TRUE(markedOf(*s.table).empty());
  EXPECT_EQ(describeKeys(*s.table, 1), "3:3 2:4 1:5");
  EXPECT_EQ(describeKeys(*s.table, 2), "3:3 2:4 1:5");
  EXPECT_EQ(describeKeys(*s.table, 3), "1:5 2:4 3:3");
  EXPECT_EQ(recNo(*s.table), 3u) << "the top of the current order";
  EXPECT_FALSE(s.table->Bof());
  // Every pack in this file tells the clients these three codes in this order, even when nothing
  // was marked.
  EXPECT_EQ(s.client->codes(), (std::vector<int>{2, 5, 10}));
  EXPECT_TRUE(s.client->errors().empty());
  // DOWN is the only descending order. The check rebuilds each order from its key and compares the
  // keys.
  expectOrdersAsBuilt(*s.table, {"N", "N", "N"}, {false, false, true});
}

// The values (i*37)%23 repeat across the range 0 to 22, for example i=1 gives 14 and i=2 gives 5.
// The unique order on S keeps at most ten keys, one per last digit.
TEST_F(PackTest, PackAfterErasesAndWithNothingMarked) {
  std::vector<int> values;
  for (int i = 0; i < 200; ++i) values.push_back((i * 37) % 23);
  Served s(numbersStructure(), rowsOf(values));
  ASSERT_TRUE(createOrder(*s.table, "UP", "N"));
  ASSERT_TRUE(createOrder(*s.table, "ONCE", "S", Usual(true)));
  // Erases first (the row ids no longer follow the record numbers), then
  // marks every third record.
  for (int32_t rec : {7, 100, 1, 150}) {
    // DELETE erases the current record outright. Each erase renumbers the records after it, so
    // values drops index rec-1 of the already shortened list.
    s.table->GoTo(Usual(rec));
    ASSERT_TRUE(s.table->DELETE(kNil, kNil, kNil, Usual(false)));
    values.erase(values.begin() + (rec - 1));
  }
  std::vector<int> kept;
  // After the four erases 196 records remain. Records 3, 6, …, 195 (65 of them) are marked, and
  // the other 131 values are expected to survive in order.
  for (int32_t rec = 1; rec <= s.table->LastRec(); ++rec) {
    if (rec % 3 == 0) {
      Probe::setDeleted(*s.table, static_cast<uint32_t>(rec), true);
    } else {
      kept.push_back(values[rec - 1]);
    }
  }
  EXPECT_TRUE(s.table->Pack());
  EXPECT_EQ(valuesOf(*s.table), kept);
  expectOrdersAsBuilt(*s.table, {"N", "S"});

  s.client->clear();
  // A second pack finds nothing marked. The records stay the same, but the clients still get the
  // full sequence of codes.
  EXPECT_TRUE(s.table->Pack());
  EXPECT_EQ(valuesOf(*s.table), kept);
  EXPECT_EQ(s.client->codes(), (std::vector<int>{2, 5, 10}));
  expectOrdersAsBuilt(*s.table, {"N", "S"});
}

// A read-only table answers false, keeps its records and mark, and tells the client nothing. It
// reports no error either.
TEST_F(PackTest, PackRefusesAReadOnlyTableAndLeavesAnEmptyOneAlone) {
  Served s(numbersStructure(), numbersRows({1, 2}));
  Probe::setDeleted(*s.table, 1, true);
  s.table->ReadOnly(true);
  s.client->clear();
  EXPECT_FALSE(s.table->Pack());
  EXPECT_EQ(valuesOf(*s.table), (std::vector<int>{1, 2}));
  Served empty(numbersStructure(), numbersRows({}));
  empty.client->clear();
  // An empty table packs successfully without sending any notification.
  EXPECT_TRUE(empty.table->Pack());
  EXPECT_TRUE(s.client->codes().empty());
  EXPECT_TRUE(empty.client->codes().empty());
  EXPECT_TRUE(s.client->errors().empty());
}

// An order that refuses to let a marked record go: that record and those
// before it stay; the marked records after it, which had left every order,
// leave the table. Records, marks and orders agree, and the failure is
// reported.
TEST_F(PackTest, APackThatAnOrderStopsLeavesAConsistentTable) {
  // The server is built directly rather than through Served, so a recording client is registered
  // by hand to catch the notifications and the error.
  host::Ref<RefusingServer> t = RefusingServer::over(numbersRows({1, 2, 3, 4, 5, 6}));
  auto client = RecordingClient::make();
  client->registerWith(Usual(t));
  ASSERT_TRUE(createOrder(*t, "UP", "N"));
  ASSERT_TRUE(createOrder(*t, "DOWN", "N", Usual(false), Usual(true)));
  for (uint32_t rec : {1u, 3u, 4u, 6u}) Probe::setDeleted(*t, rec, true);
  // Order 2 is DOWN. Refusing record 3 there stops the pack at the second marked record, so marks
  // 1 and 3 stay while 4 and 6 go.
  t->refusedOrder = 2;
  t->refusedRecord = 3;
  client->clear();
  EXPECT_FALSE(t->Pack());
  const host::Error& e = *host::AsError(client->errors().back());
  EXPECT_EQ(e.FuncSym, Symbol("PACK"));
  EXPECT_EQ(e.GenCode, 999u);
  EXPECT_EQ(e.Description, "Failure");
  EXPECT_EQ(valuesOf(*t), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(markedOf(*t), (std::vector<uint32_t>{1, 3}));
  // The row-id table counts exactly the four records that remain.
  EXPECT_EQ(Probe::rowIds(*t).records(), 4u);
  EXPECT_EQ(client->codes(), (std::vector<int>{2, 5, 10}));
  expectOrdersAsBuilt(*t, {"N", "N"}, {false, true});
  t->Close();
}

TEST_F(PackTest, ZapEmptiesTheTableAndKeepsTheOrdersDefined) {
  Usual rows = numbersRows({3, 1, 2});
  Served s(numbersStructure(), rows);
  ASSERT_TRUE(createOrder(*s.table, "UP", "N"));
  // Only the fourteenth argument is given, set true. The order MINE created next then takes no key
  // on Append, as checked at the end of this test.
  s.table->SetOrderCondition(kNil, kNil, kNil, kNil, kNil, kNil, kNil, kNil, kNil, kNil, kNil, kNil,
                             kNil, Usual(true), kNil);
  ASSERT_TRUE(createOrder(*s.table, "MINE", "N"));
  // Order 1 is made current so the test can check that Zap keeps it current.
  s.table->SetOrder(Usual(1), kNil);
  s.table->ReadOnly(true);  // Zap does not look
  s.client->clear();
  EXPECT_TRUE(host::Send(s.self(), "Zap").asLogic());
  EXPECT_EQ(s.client->codes(), (std::vector<int>{10}));
  EXPECT_EQ(s.table->LastRec(), 0);
  // The empty table sits at record 1 with both Bof and Eof true.
  EXPECT_EQ(recNo(*s.table), 1u);
  EXPECT_TRUE(s.table->Bof());
  EXPECT_TRUE(s.table->Eof());
  EXPECT_EQ(rows.asArray().size(), 3u) << "the caller's rows are no longer the table's";
  EXPECT_EQ(s.table->Data().asArray().size(), 0u);
  ASSERT_EQ(Probe::orders(*s.table).count(), 2u);
  EXPECT_EQ(Probe::orders(*s.table).currentNumber(), 1u);
  EXPECT_EQ(describeKeys(*s.table, 1), "");
  s.table->ReadOnly(false);
  // Read-only is lifted first because Append, unlike Zap, honours it. The blank record's N reads
  // as key 0 in UP.
  ASSERT_TRUE(s.table->Append(kNil));
  EXPECT_EQ(describeKeys(*s.table, 1), "1:0");
  EXPECT_EQ(describeKeys(*s.table, 2), "") << "a custom order takes keys by hand only";
}

TEST_F(PackTest, AClosedTableIsNotZapped) {
  Table t = table(numbersStructure(), numbersRows({1}));
  t->Close();
  // The recorder collects each error that reaches the installed block, and the false it is given
  // is what that block answers.
  ErrorBlockRecorder reports(Usual(false));
  EXPECT_FALSE(t->Zap());
  ASSERT_EQ(reports.seen.size(), 1u);
  EXPECT_EQ(host::AsError(reports.seen[0])->GenCode, 35u);
  // Data is still not an array, which shows the refused Zap did not reopen the table.
  EXPECT_FALSE(t->Data().isArray()) << "still closed";
}

}  // namespace
