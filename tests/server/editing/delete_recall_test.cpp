// DELETE (marking and erasing, current record and scopes), Recall,
// RecallAll, __DBDelete, __DBRecall and the Deleted access.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editing_table.h"
#include "host/expr/compiler.h"
#include "host/value/codeblock.h"
#include "host/value/settings.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using DeleteTest = HostTest;

// Fills every argument that a call leaves to its default.
const Usual kNil;
// The fourth DELETE argument. FALSE erases the records; NIL or TRUE only marks them, as the
// marking tests show.
const Usual kErase(false);

// Marking record 3 leaves five records, the current record and the order keys as they were. Only
// the mark is set, a commit is left pending, and the client hears code 6 alone.
TEST_F(DeleteTest, MarkingTheCurrentRecordChangesNothingElse) {
  Served s(numbersStructure(), numbersRows({1, 2, 3, 4, 5}));
  ASSERT_TRUE(createOrder(*s.table, "N", "N"));
  s.table->GoTo(Usual(3));
  s.client->clear();
  EXPECT_TRUE(host::Send(s.self(), "DELETE").asLogic());
  EXPECT_TRUE(host::IVarGet(s.self(), Symbol("Deleted")).asLogic());
  EXPECT_EQ(markedOf(*s.table), (std::vector<uint32_t>{3}));
  EXPECT_EQ(s.table->LastRec(), 5);
  EXPECT_EQ(recNo(*s.table), 3u);
  EXPECT_EQ(describeKeys(*s.table, 1), "1:1 2:2 3:3 4:4 5:5");
  EXPECT_TRUE(Probe::commitPending(*s.table));
  EXPECT_EQ(s.client->codes(), (std::vector<int>{6}));
}

// One erase of the current record. setUp leaves the table on the record to erase; recNo, bof and
// eof say where the table stands afterwards.
struct EraseCase {
  const char* what;
  std::vector<int> values;
  std::function<void(qv::qvMemTable&)> setUp;  // orders, marks; then the record to erase
  std::vector<int> left;                       // the values left, in record order
  uint32_t recNo;
  bool bof, eof;
};

// Lets the setUp lambdas read as "stand on this record".
void standOn(qv::qvMemTable& t, int rec) {
  t.GoTo(Usual(rec));
}

// After an erase the later records move down one number. The table stands on the record that
// followed in the current view, or on the one before it if none followed. Erasing 3 of 5 leaves
// the old record 4 as the new record 3. Erasing 5 of 5 lands on the new last record, 4. Erasing
// the only record leaves BOF and EOF both set, at record 1.
TEST_F(DeleteTest, ErasingRenumbersAndMovesOnToTheRecordThatFollowed) {
  const EraseCase cases[] = {
      {"a middle record",
       {1, 2, 3, 4, 5},
       [](auto& t) { standOn(t, 3); },
       {1, 2, 4, 5},
       3,
       false,
       false},
      {"the last record: the new last one",
       {1, 2, 3, 4, 5},
       [](auto& t) { standOn(t, 5); },
       {1, 2, 3, 4},
       4,
       false,
       false},
      {"the only record", {7}, [](auto& t) { standOn(t, 1); }, {}, 1, true, true},
      {"the first record: the top",
       {1, 2, 3},
       [](auto& t) { standOn(t, 1); },
       {2, 3},
       1,
       false,
       false},
      {"the first record shown",
       {1, 2, 3, 4},
       [](auto& t) {
         // Mode 2 hides marked records, so record 1 is hidden and record 2 is the first one shown.
         t.SetViewDeleted(2);
         Probe::setDeleted(t, 1, true);
         standOn(t, 2);
       },
       {1, 3, 4},
       2,
       false,
       false},
      {"a hidden record with nothing shown before it",
       {1, 2, 3, 4},
       [](auto& t) {
         // Records 1 and 2 are both marked and hidden, yet the table stands on record 1. After it
         // is erased the old record 2 becomes record 1, still hidden, so the table moves on to
         // record 2, the old record 3 and the first one shown.
         t.SetViewDeleted(2);
         Probe::setDeleted(t, 1, true);
         Probe::setDeleted(t, 2, true);
         standOn(t, 1);
       },
       {2, 3, 4},
       2,
       false,
       false},
      {"in an order, the record before has a higher number",
       {5, 4, 3, 2, 1},
       [](auto& t) {
         // The values 5 to 1 are under an ascending order on N. Value 3 sits in record 3, and the
         // key after it, value 4, is in record 2. That record keeps its number because it lies
         // before the erased one.
         createOrder(t, "N", "N");
         standOn(t, 3);
       },
       {5, 4, 2, 1},
       2,
       false,
       false},
      {"the last in an order, stepping back onto record 1",
       {5, 4, 3, 2, 1},
       [](auto& t) {
         // Record 1 holds 5, the last key. With nothing after it the table steps back to value 4,
         // which becomes record 1 after renumbering, and BOF is expected to be set.
         createOrder(t, "N", "N");
         standOn(t, 1);
       },
       {4, 3, 2, 1},
       1,
       true,
       false},
  };
  for (const EraseCase& c : cases) {
    SCOPED_TRACE(c.what);
    Served s(numbersStructure(), rowsOf(c.values));
    c.setUp(*s.table);
    s.client->clear();
    // With no scope and the erase flag, only the current record is erased.
    EXPECT_TRUE(s.table->DELETE(kNil, kNil, kNil, kErase));
    EXPECT_EQ(valuesOf(*s.table), c.left);
    EXPECT_EQ(s.table->LastRec(), static_cast<int32_t>(c.left.size()));
    EXPECT_EQ(recNo(*s.table), c.recNo);
    EXPECT_EQ(s.table->Bof(), c.bof);
    EXPECT_EQ(s.table->Eof(), c.eof);
    EXPECT_TRUE(Probe::commitPending(*s.table));
    // A single erase is heard as code 2 followed by code 10.
    EXPECT_EQ(s.client->codes(), (std::vector<int>{2, 10}));
    EXPECT_TRUE(s.client->errors().empty());
    // Where an order exists, its keys must match a fresh build over the records left.
    if (Probe::orders(*s.table).count() > 0) expectOrdersAsBuilt(*s.table, {"N"});
  }
}

// Erases records one by one under an ascending, a descending and a unique
// order, the keys repeating; after each erase every order holds what a
// build from scratch would.
TEST_F(DeleteTest, EveryOrderFollowsEachErase) {
  std::vector<int> values;
  // (i * 7) % 13 over 40 records gives every key from 0 to 12 three or four times, so duplicate
  // keys are erased from the middle of their runs.
  for (int i = 0; i < 40; ++i) values.push_back((i * 7) % 13);
  Table t = table(numbersStructure(), rowsOf(values));
  ASSERT_TRUE(createOrder(*t, "UP", "N"));
  // The flags after the key expression make DOWN descending and ONCE unique, matching the flags
  // passed to expectOrdersAsBuilt below.
  ASSERT_TRUE(createOrder(*t, "DOWN", "N", Usual(false), Usual(true)));
  ASSERT_TRUE(createOrder(*t, "ONCE", "S", Usual(true)));
  for (int step = 0; t->LastRec() > 0; ++step) {
    // Spreads the erases across the table. Step 0 takes record 1 of 40, step 1 takes record 12 of
    // 39 and step 2 takes record 23 of 38. The modulo keeps the pick within the current LastRec as
    // the table shrinks.
    const int32_t rec = 1 + (step * 11) % t->LastRec();
    // Cycles the current order through 0 to 3, so the erases are made under each order in turn.
    t->SetOrder(Usual(step % 4), Usual());
    t->GoTo(Usual(rec));
    ASSERT_TRUE(t->DELETE(kNil, kNil, kNil, kErase)) << "step " << step;
    values.erase(values.begin() + (rec - 1));
    ASSERT_EQ(valuesOf(*t), values);
    // The row-id map must hold exactly one entry for each remaining record.
    EXPECT_EQ(Probe::rowIds(*t).records(), static_cast<uint32_t>(t->LastRec()));
    expectOrdersAsBuilt(*t, {"N", "N", "S"}, {false, true, false});
  }
  // Once every record is erased, order 1 counts no keys.
  EXPECT_EQ(t->OrderKeyCount(Usual(1), Usual()).asLong(), 0);
}

// One scoped DELETE. The four Usuals are passed in the order of DELETE's arguments. marked lists
// the records still marked after the call, including marks set up beforehand.
struct ScopeCase {
  const char* what;
  std::vector<int> values;
  std::function<void(qv::qvMemTable&)> setUp;  // the filter, marks, the current record
  Usual forBlock, whileBlock, scope, markOnly;
  std::vector<int> left;         // the values left
  std::vector<uint32_t> marked;  // the records marked afterwards
  bool eof;                      // where the walk ended
};

// Starting from record 4, scope TRUE erases records 4 and 5 and ends at EOF. A scope of 2 from
// record 2 erases records 2 and 3 and stops on a record. A FOR with no scope starting at record 1
// erases 4, 5 and 6. A WHILE of N < 5 from record 2 erases 2, 3 and 4, then stops on the value 5,
// not at EOF.
TEST_F(DeleteTest, AScopeMarksOrErasesExactlyItsRecords) {
  const auto onRecord = [](int rec) { return [rec](qv::qvMemTable& t) { standOn(t, rec); }; };
  const ScopeCase cases[] = {
      {"rest from record 4 of 5",
       {1, 2, 3, 4, 5},
       onRecord(4),
       kNil,
       kNil,
       Usual(true),
       kErase,
       {1, 2, 3},
       {},
       true},
      {"the next two records",
       {1, 2, 3, 4, 5},
       onRecord(2),
       kNil,
       kNil,
       Usual(2),
       kErase,
       {1, 4, 5},
       {},
       false},
      {"marking the next two, a hidden one between",
       {1, 2, 3, 4, 5},
       [](qv::qvMemTable& t) {
         // Record 3 is marked and hidden. Marking two records from record 2 therefore marks
         // records 2 and 4, and record 3 keeps the mark it already had.
         t.SetViewDeleted(2);
         Probe::setDeleted(t, 3, true);
         standOn(t, 2);
       },
       kNil,
       kNil,
       Usual(2),
       Usual(true),
       {1, 2, 3, 4, 5},
       {2, 3, 4},
       false},
      {"a for condition that always holds, under a filter",
       {1, 2, 3, 4, 5, 6},
       [](qv::qvMemTable& t) {
         // The filter lets through only even N. A FOR that always holds erases 2, 4 and 6, and the
         // odd records are never reached.
         t.SetFilter(Usual("N % 2 == 0"), kNil);
         standOn(t, 2);
       },
       Usual(".T."),
       kNil,
       kNil,
       kErase,
       {1, 3, 5},
       {},
       true},
      {"a for condition, every other record",
       {1, 2, 3, 4, 5, 6},
       onRecord(1),
       Usual("N > 3"),
       kNil,
       kNil,
       kErase,
       {1, 2, 3},
       {},
       true},
      {"a while condition from the current record",
       {1, 2, 3, 4, 5, 6},
       onRecord(2),
       kNil,
       Usual("N < 5"),
       kNil,
       kErase,
       {1, 5, 6},
       {},
       false},
      {"marking while a condition holds",
       {1, 2, 3, 4},
       onRecord(1),
       kNil,
       Usual("N < 3"),
       kNil,
       kNil,
       {1, 2, 3, 4},
       {1, 2},
       false},
  };
  for (const ScopeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Served s(numbersStructure(), rowsOf(c.values));
    c.setUp(*s.table);
    s.client->clear();
    Usual args[] = {c.forBlock, c.whileBlock, c.scope, c.markOnly};
    EXPECT_TRUE(host::Send(s.self(), Symbol("DELETE"), args).asLogic());
    EXPECT_EQ(valuesOf(*s.table), c.left);
    EXPECT_EQ(markedOf(*s.table), c.marked);
    EXPECT_EQ(s.table->Eof(), c.eof);
    EXPECT_TRUE(s.client->errors().empty());
    // Whatever the scope, the client first hears code 2 and last hears code 10.
    EXPECT_EQ(s.client->codes().front(), 2);
    EXPECT_EQ(s.client->codes().back(), 10);
  }
}

// DbEraseEval runs the block on each record of its walk. When the block erases a record, the next
// one takes its number and is still visited, not skipped. Erasing 2 makes 3 the new record 2,
// which is visited and kept; then 4, now record 3, is visited and erased.
TEST_F(DeleteTest, TheErasingWalkAdvancesPastRecordsItsBlockLeaves) {
  Served s(numbersStructure(), numbersRows({1, 2, 3, 4, 5, 6}));
  // Erases the records with an even N; the others it only looks at.
  const Usual eraseEven(host::makeNativeBlock([](std::span<const Usual> a) {
    // The block receives the table as its first argument.
    auto& t = static_cast<qv::qvMemTable&>(*a[0].asObject());
    if (static_cast<int>(t.FIELDGET(Usual(1)).asDouble()) % 2 != 0) return Usual(true);
    // DBDelete(false) erases the current record, and its result becomes the block's result.
    return Usual(t.DBDelete(false));
  }));
  EXPECT_TRUE(s.table->DbEraseEval(eraseEven, kNil, kNil, 0, kNil, false, false, false));
  EXPECT_EQ(valuesOf(*s.table), (std::vector<int>{1, 3, 5}));
  // A for condition that fails on some records, and no block at all.
  EXPECT_TRUE(s.table->DbEraseEval(Usual(host::Compile("{|o| o:__DBDelete(.F.)}")),
                                   Usual(host::Compile("{|| N != 3}")), kNil, 0, kNil, false, false,
                                   false));
  // The FOR N != 3 spares only the 3, so the block erases 1 and 5.
  EXPECT_EQ(valuesOf(*s.table), (std::vector<int>{3}));
  // With no block the walk erases nothing, but it still runs through to EOF.
  EXPECT_TRUE(s.table->DbEraseEval(kNil, kNil, kNil, 0, kNil, false, false, false));
  EXPECT_EQ(valuesOf(*s.table), (std::vector<int>{3}));
  EXPECT_TRUE(s.table->Eof());
  EXPECT_TRUE(s.client->errors().empty());
}

// When the client refuses the move, both an erase and a scoped mark stop before any change. The
// refusal is reported with GenCode 999 and the IntentToMove text. The values, the marks and record
// 2 all stay as they were.
TEST_F(DeleteTest, ARefusedMoveErasesNothing) {
  Served s(numbersStructure(), numbersRows({1, 2, 3}));
  s.table->GoTo(Usual(2));
  s.client->answerIntentToMove(Usual(false));
  s.client->clear();
  EXPECT_FALSE(s.table->DELETE(kNil, kNil, kNil, kErase));
  EXPECT_FALSE(s.table->DELETE(kNil, kNil, Usual(true), Usual(true)));
  EXPECT_EQ(s.lastError().FuncSym, Symbol("DELETE"));
  EXPECT_EQ(s.lastError().GenCode, 999u);
  EXPECT_EQ(s.lastError().Description, "IntentToMove returned false.");
  EXPECT_EQ(valuesOf(*s.table), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(markedOf(*s.table).empty());
  EXPECT_EQ(recNo(*s.table), 2u);
}

// Each bad argument makes both DELETE and Recall fail, with one error per call and no
// notification. The error names the argument, and when several are bad the for block is named
// first. lastError belongs to Recall because it ran second.
TEST_F(DeleteTest, BadScopeArgumentsAreReportedBeforeAnythingMoves) {
  Served s(numbersStructure(), numbersRows({1, 2, 3}));
  s.table->GoTo(Usual(2));
  struct Bad {
    Usual forBlock, whileBlock, scope;
    const char* argument;
  } cases[] = {
      {Usual(1), kNil, kNil, "cbForBlock"},
      {kNil, Usual(true), kNil, "cbWhileBlock"},
      {kNil, kNil, Usual("2"), "uScope"},
      {Usual(2), Usual(2), Usual("2"), "cbForBlock"},
  };
  for (const Bad& c : cases) {
    s.client->clear();
    EXPECT_FALSE(s.table->DELETE(c.forBlock, c.whileBlock, c.scope, kErase));
    EXPECT_FALSE(s.table->Recall(c.forBlock, c.whileBlock, c.scope));
    EXPECT_EQ(s.lastError().FuncSym, Symbol("RECALL"));
    EXPECT_EQ(s.lastError().GenCode, 1u);
    EXPECT_EQ(s.lastError().Description, "Invalid parameter");
    EXPECT_EQ(s.lastError().Arg, c.argument);
    EXPECT_EQ(s.client->errors().size(), 2u);
    EXPECT_TRUE(s.client->codes().empty());
  }
  // A text the compiler refuses is its own error, reported the same way.
  EXPECT_FALSE(s.table->DELETE(Usual("N >"), kNil, kNil, kErase));
  EXPECT_EQ(s.lastError().FuncSym, Symbol("DELETE"));
  EXPECT_EQ(valuesOf(*s.table), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(recNo(*s.table), 2u);
}

// When an order refuses to let the record go, the orders that had let it go
// take its key back: every order still agrees with the table.
TEST_F(DeleteTest, ARefusedKeyRemovalPutsTheKeysBack) {
  // Record 2 holds key 1, the same key as record 4, so its removal touches a run of equal keys in
  // every order.
  host::Ref<RefusingServer> t = RefusingServer::over(numbersRows({3, 1, 2, 1}));
  auto client = RecordingClient::make();
  client->registerWith(Usual(t));
  ASSERT_TRUE(createOrder(*t, "UP", "N"));
  ASSERT_TRUE(createOrder(*t, "ONCE", "N", Usual(true)));
  ASSERT_TRUE(createOrder(*t, "DOWN", "N", Usual(false), Usual(true)));
  // Order 3, the last one created, is set to refuse record 2, after the other orders have let its
  // key go.
  t->refusedOrder = 3;
  t->refusedRecord = 2;
  t->GoTo(Usual(2));
  EXPECT_FALSE(t->DELETE(kNil, kNil, kNil, kErase));
  const host::Error& e = *host::AsError(client->errors().back());
  EXPECT_EQ(e.FuncSym, Symbol("__DBDELETE"));
  EXPECT_EQ(e.Description, "Failure");
  EXPECT_EQ(valuesOf(*t), (std::vector<int>{3, 1, 2, 1}));
  // Order 1 lists record:key pairs in key order, and the tie on key 1 keeps record 2 ahead of
  // record 4.
  EXPECT_EQ(describeKeys(*t, 1), "2:1 4:1 3:2 1:3");
  // Record 2 stood for key 1; back, it joins the list of record 4.
  EXPECT_EQ(describeKeys(*t, 2), "4:1{2} 3:2 1:3");
  // The descending order lists 3 first and its two 1s last, with record 4 before record 2.
  EXPECT_EQ(describeKeys(*t, 3), "1:3 3:2 4:1 2:1");
  for (uint32_t n = 1; n <= 3; ++n) Probe::order(*t, n).keys.checkIntegrity();
  // Notifications are resumed.
  client->clear();
  t->GoTop();
  EXPECT_EQ(client->codes(), (std::vector<int>{2, 5}));
  // This table is not held by a Served, so the test closes it itself.
  t->Close();
}

// Recall on a live record changes no mark, yet the client still hears code 3 and a commit is left
// pending.
TEST_F(DeleteTest, RecallingClearsTheMarkOfTheRecordsNavigationShows) {
  Served s(numbersStructure(), numbersRows({1, 2, 3, 4}));
  for (uint32_t rec : {1u, 2u, 4u}) Probe::setDeleted(*s.table, rec, true);
  s.table->GoTo(Usual(3));
  s.client->clear();
  EXPECT_TRUE(host::Send(s.self(), "Recall").asLogic());  // a live record: nothing to do
  EXPECT_EQ(s.client->codes(), (std::vector<int>{3}));
  EXPECT_TRUE(Probe::commitPending(*s.table));
  // Deleted records hidden: RecallAll walks only the records shown, so it
  // recalls none (as RECALL ALL under SET DELETED ON).
  s.table->SetViewDeleted(2);
  s.client->clear();
  EXPECT_TRUE(s.table->RecallAll());
  // Under mode 2 records 1, 2 and 4 stay marked, because RecallAll never reaches them.
  EXPECT_EQ(markedOf(*s.table), (std::vector<uint32_t>{1, 2, 4}));
  EXPECT_EQ(s.client->codes().front(), 2);
  EXPECT_EQ(s.client->codes().back(), 10);
  // Shown: a scoped Recall from record 2 and then RecallAll recall them.
  s.table->SetViewDeleted(1);
  s.table->GoTo(Usual(2));
  // A scope of 2 from record 2 covers records 2 and 3. Only record 2 was marked, so records 1 and
  // 4 keep their marks until RecallAll clears them.
  EXPECT_TRUE(s.table->Recall(kNil, kNil, Usual(2)));
  EXPECT_EQ(markedOf(*s.table), (std::vector<uint32_t>{1, 4}));
  EXPECT_TRUE(host::Send(s.self(), "RecallAll").asLogic());
  EXPECT_TRUE(markedOf(*s.table).empty());
  EXPECT_TRUE(s.client->errors().empty());
}

// From the end position, a DELETE with scope TRUE and a Recall both fail. On a read-only table
// every delete and recall entry point fails with no notification and no error, and nothing
// changes.
TEST_F(DeleteTest, NothingIsDoneWithoutACurrentRecordOrOnAReadOnlyTable) {
  Served s(numbersStructure(), numbersRows({1, 2}));
  Probe::setDeleted(*s.table, 1, true);
  s.table->GoTo(Usual(3));
  EXPECT_TRUE(s.table->Deleted());  // the end position
  s.client->clear();
  EXPECT_FALSE(s.table->DELETE(kNil, kNil, Usual(true), kErase));
  EXPECT_FALSE(s.table->Recall(kNil, kNil, kNil));
  s.table->GoTo(Usual(1));
  s.table->ReadOnly(true);
  s.client->clear();
  EXPECT_FALSE(s.table->DELETE(kNil, kNil, kNil, kErase));
  EXPECT_FALSE(s.table->DELETE(kNil, kNil, kNil, kNil));
  EXPECT_FALSE(s.table->Recall(kNil, kNil, kNil));
  EXPECT_FALSE(s.table->RecallAll());
  EXPECT_FALSE(host::Send(s.self(), "__DBDelete", false).asLogic());
  EXPECT_FALSE(host::Send(s.self(), "__DBRecall").asLogic());
  EXPECT_TRUE(s.client->codes().empty());
  EXPECT_TRUE(s.client->errors().empty());
  EXPECT_EQ(valuesOf(*s.table), (std::vector<int>{1, 2}));
  EXPECT_EQ(markedOf(*s.table), (std::vector<uint32_t>{1}));

  // An empty table also stands at its end position: Deleted is TRUE and a DELETE that only marks
  // fails.
  Served empty(numbersStructure(), numbersRows({}));
  EXPECT_TRUE(empty.table->Deleted());
  EXPECT_FALSE(empty.table->DELETE(kNil, kNil, kNil, kNil));
}

// At the end position the two step methods fail and report errors named __DBDELETE and __DBRECALL,
// and no record is erased.
TEST_F(DeleteTest, TheStepsReportARecordThatIsNotThere) {
  Served s(numbersStructure(), numbersRows({1, 2}));
  s.table->GoTo(Usual(3));
  EXPECT_FALSE(s.table->DBDelete(true));
  EXPECT_EQ(s.lastError().FuncSym, Symbol("__DBDELETE"));
  EXPECT_FALSE(s.table->DBDelete(false));
  EXPECT_FALSE(s.table->DBRecall());
  EXPECT_EQ(s.lastError().FuncSym, Symbol("__DBRECALL"));
  EXPECT_EQ(valuesOf(*s.table), (std::vector<int>{1, 2}));
}

}  // namespace
