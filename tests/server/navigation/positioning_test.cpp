// The positioning engine in natural order: where each routine lands and
// the begin and end flags it leaves, with hidden records and a filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/object/class_info.h"
#include "support/mem_table.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using PositioningTest = HostTest;

// The four routines a case can run; run() sends each one to the table by message name and passes
// arg only to GoTo and Skip.
enum class Op { Top, Bottom, GoTo, Skip };

// One row of the table below: a fresh table of `records` rows, the start record, one move, and the
// record and flags expected after it.
struct Case {
  const char* what;
  int records;
  std::vector<int> hidden;  // deleted records, hidden from view
  uint32_t start;           // the record current before the move
  Op op;
  // The record number for GoTo or the count for Skip; Top and Bottom ignore it.
  int32_t arg;
  // The end position is one past the last record: 6 on a five-record table and 1 on an empty one,
  // as the "go to 0" and "empty" rows show.
  uint32_t recNo;
  bool bof, eof;
};

// Runs one move on a table of `records` records (deleted records hidden).
void run(const Case& c) {
  SCOPED_TRACE(c.what);
  // Each case gets its own table, so hidden marks and positions never carry over from one row to
  // the next.
  Served s(standardStructure(), standardRows(c.records));
  qv::qvMemTable& t = *s.table;
  // Mode 2 hides deleted records without SetDeleted; mode 0, tested below, follows the host
  // setting instead.
  t.SetViewDeleted(2);
  for (int r : c.hidden) Probe::setDeleted(t, r, true);
  // Both flags are lowered before the move, so any BOF or EOF checked afterwards was set by the
  // move itself.
  Probe::place(t, c.start, false, false);
  bool ok = false;
  // Sending by message name goes through the object's dispatch; if no branch matches, ok stays
  // false and the case fails.
  switch (c.op) {
    case Op::Top:
      ok = host::Send(s.self(), "__DBSGoTop").asLogic();
      break;
    case Op::Bottom:
      ok = host::Send(s.self(), "__DBSGoBottom").asLogic();
      break;
    case Op::GoTo:
      ok = host::Send(s.self(), "__DBSGoTo", c.arg).asLogic();
      break;
    case Op::Skip:
      ok = host::Send(s.self(), "__DBSSkip", c.arg).asLogic();
      break;
  }
  EXPECT_TRUE(ok);
  EXPECT_EQ(recNo(t), c.recNo);
  EXPECT_EQ(t.Bof(), c.bof);
  EXPECT_EQ(t.Eof(), c.eof);
  // A move that succeeds reports no error; the client either gets no notification or exactly the
  // single code 10.
  EXPECT_TRUE(s.client->errors().empty());
  EXPECT_TRUE(s.client->codes().empty() || s.client->codes() == std::vector<int>{10});
}

TEST_F(PositioningTest, EveryRoutineLandsWhereTheRulesSay) {
  // Example: "skip back from a hidden start" hides records 1 to 3 and starts on 3, so with nothing
  // visible behind, the skip lands on the first visible record at or after the start, which is 4.
  const Case cases[] = {
      {"empty: top", 0, {}, 1, Op::Top, 0, 1, true, true},
      {"empty: bottom", 0, {}, 1, Op::Bottom, 0, 1, true, true},
      {"empty: go to", 0, {}, 1, Op::GoTo, 1, 1, true, true},
      {"empty: skip", 0, {}, 1, Op::Skip, 1, 1, true, true},
      {"top", 5, {}, 3, Op::Top, 0, 1, false, false},
      {"top past hidden", 5, {1, 2}, 5, Op::Top, 0, 3, false, false},
      {"top, all hidden", 5, {1, 2, 3, 4, 5}, 2, Op::Top, 0, 6, false, true},
      {"bottom", 5, {}, 1, Op::Bottom, 0, 5, false, false},
      {"bottom past hidden", 5, {4, 5}, 1, Op::Bottom, 0, 3, false, false},
      {"bottom, all hidden", 5, {1, 2, 3, 4, 5}, 1, Op::Bottom, 0, 6, false, true},
      {"bottom on record 1", 1, {}, 1, Op::Bottom, 0, 1, false, false},
      {"go to", 5, {}, 1, Op::GoTo, 3, 3, false, false},
      {"go to a hidden record", 5, {2}, 1, Op::GoTo, 2, 2, false, false},
      {"go to 0", 5, {}, 2, Op::GoTo, 0, 6, true, true},
      {"go to last + 1", 5, {}, 2, Op::GoTo, 6, 6, true, true},
      {"go to -1", 5, {}, 2, Op::GoTo, -1, 6, true, true},
      {"skip onto a record", 5, {}, 1, Op::Skip, 1, 2, false, false},
      {"skip past the end", 5, {}, 4, Op::Skip, 3, 6, false, true},
      {"skip back past record 1", 5, {}, 2, Op::Skip, -3, 1, true, false},
      {"skip back onto record 1", 5, {}, 3, Op::Skip, -2, 1, true, false},
      {"skip over hidden", 5, {2, 3}, 1, Op::Skip, 1, 4, false, false},
      {"skip back, record 1 hidden", 5, {1}, 2, Op::Skip, -1, 2, false, false},
      {"skip back, nothing before", 5, {1, 2}, 3, Op::Skip, -1, 3, false, false},
      {"skip back from a hidden start", 5, {1, 2, 3}, 3, Op::Skip, -1, 4, false, false},
      {"skip back from the end", 5, {}, 6, Op::Skip, -1, 5, false, false},
      {"skip back from the end, all hidden", 5, {1, 2, 3, 4, 5}, 6, Op::Skip, -1, 6, false, true},
      {"skip forward, rest hidden", 5, {4, 5}, 3, Op::Skip, 1, 6, false, true},
      {"skip 0 on a hidden record", 5, {3}, 3, Op::Skip, 0, 3, false, false},
  };
  for (const Case& c : cases) run(c);
}

// Mode 1 shows deleted records, so skipping back ten from the bottom stops on deleted record 1
// with BOF raised.
TEST_F(PositioningTest, ShownDeletedRecordsAreVisible) {
  Served s;
  Probe::setDeleted(*s.table, 1, true);
  s.table->SetViewDeleted(1);
  s.table->DBSGoBottom();
  s.table->DBSSkip(-10);
  EXPECT_EQ(recNo(*s.table), 1u);
  EXPECT_TRUE(s.table->Bof());
  // Mode 0 follows the host's setting.
  s.table->SetViewDeleted(0);
  // With the host hiding deleted records, mode 0 hides record 1 and the top becomes record 2.
  host::SetDeleted(true);
  s.table->DBSGoTop();
  EXPECT_EQ(recNo(*s.table), 2u);
}

TEST_F(PositioningTest, TheFilterSeesEachCandidateAsTheCurrentRecord) {
  Served s;
  std::vector<int> asked;
  // Keeps records whose AGE is even (records 1, 3 and 5 hold 20, 22, 24).
  Probe::setFilterBlock(*s.table, Usual(host::makeNativeBlock([&](std::span<const Usual> a) {
    // Records which record the filter was asked about, read from RecNo on the table object passed
    // as the block's first argument.
    asked.push_back(host::IVarGet(a[0], Symbol("RecNo")).asLong());
    return Usual(host::Send(a[0], "FIELDGET", Usual("AGE")).asLong() % 2 == 0);
  })));
  Probe::setDeleted(*s.table, 3, true);  // record 3: hidden before the filter is asked
  host::SetDeleted(true);
  EXPECT_TRUE(s.table->DBSGoTop());
  EXPECT_EQ(recNo(*s.table), 1u);
  EXPECT_TRUE(s.table->DBSSkip(1));
  EXPECT_EQ(recNo(*s.table), 5u);
  // Record 3 is never asked about, because hiding happens first: the top accepts 1, and skip 1
  // rejects 2, passes over 3, rejects 4 and accepts 5.
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 4, 5}));
  // The skip back passes rejected 4, hidden 3 and rejected 2 and lands on record 1; as in the
  // table above, a backward skip that ends on record 1 raises BOF.
  EXPECT_TRUE(s.table->DBSSkip(-1));
  EXPECT_EQ(recNo(*s.table), 1u);
  EXPECT_TRUE(s.table->Bof());
}

TEST_F(PositioningTest, AFailingFilterLeavesTheSkipWhereItStarted) {
  struct Case {
    const char* what;
    Usual answer;  // for record 3; every other record is accepted
    uint32_t code;
  } cases[] = {{"raises", Usual(), 999}, {"answers a number", Usual(1), 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Served s;
    const bool raise = c.code == 999;
    Probe::setFilterBlock(*s.table, Usual(host::makeNativeBlock([&](std::span<const Usual> a) {
      if (host::IVarGet(a[0], Symbol("RecNo")).asLong() != 3) return Usual(true);
      if (raise) host::raiseGeneric(host::GenCode::Failure, "filter failed");
      return c.answer;
    })));
    // Starting with BOF raised shows that the failed skip puts back the flags it found rather than
    // lowering them.
    Probe::place(*s.table, 2, true, false);  // restored as it was, whatever it was
    // Skip 2 from record 2 asks about record 3 first, so the failure comes before any move is
    // finished.
    EXPECT_FALSE(host::Send(s.self(), "__DBSSkip", 2).asLogic());
    EXPECT_EQ(recNo(*s.table), 2u);
    EXPECT_TRUE(s.table->Bof());
    EXPECT_FALSE(s.table->Eof());
    // The error names the skip routine, and the table's error flag stays set after the failed
    // move.
    EXPECT_EQ(s.lastError().FuncSym, Symbol("__DBSSKIP"));
    EXPECT_EQ(s.lastError().GenCode, c.code);
    EXPECT_TRUE(Probe::errorFlag(*s.table));
  }
}

// A filter that always raises stops the top move, and the error names __DBSGOTOP, the routine
// called, not the skip it uses.
TEST_F(PositioningTest, AFilterFailingAtTheTopIsReportedByTheTop) {
  Served s;
  Probe::setFilterBlock(*s.table, Usual(host::makeNativeBlock([](std::span<const Usual>) -> Usual {
    host::raiseGeneric(host::GenCode::Failure, "filter failed");
  })));
  EXPECT_FALSE(s.table->DBSGoTop());
  EXPECT_EQ(s.lastError().FuncSym, Symbol("__DBSGOTOP"));
}

}  // namespace
