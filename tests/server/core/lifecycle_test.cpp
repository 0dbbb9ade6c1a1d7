// Init, Use, Close and Axit: construction, binding data, release.
#include <gtest/gtest.h>

#include "host/error/error_block.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "server/core/limits.h"
#include "support/mem_table.h"
#include "support/raised.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using LifecycleTest = HostTest;

// Created by name with no arguments: no fields, no records, not in use, mode 1, writable, on
// record 1 with Bof, Eof and found all true, and a HyperLabel in place.
TEST_F(LifecycleTest, InitWithoutArgumentsGivesAnEmptyTableNotInUse) {
  Usual server = host::CreateInstance(Symbol("qvMemTable"));
  auto& t = *host::ObjectAs<qv::qvMemTable>(server);
  EXPECT_EQ(t.nFieldCount, 0u);
  EXPECT_EQ(t.LastRec(), 0);
  EXPECT_FALSE(t.Used());
  EXPECT_EQ(t.DataFormat(), 1u);
  EXPECT_FALSE(t.ReadOnly());
  EXPECT_EQ(recNo(t), 1u);
  EXPECT_TRUE(t.Bof());
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(found(t));
  EXPECT_EQ(host::ClassName(host::IVarGet(server, Symbol("HyperLabel"))), Symbol("HyperLabel"));
}

// In these cases only Long 0 and 2, or a DWord 2, set the mode; 3, a float 2.0, a string and -1
// leave the default 1. Only a logic sets read-only, so "TRUE" and 1 give false.
TEST_F(LifecycleTest, InitTakesOnlyExactModesAndLogicReadOnly) {
  struct Case {
    Usual mode, readOnly;
    uint32_t wantMode;
    bool wantReadOnly;
  } cases[] = {
      {Usual(0), Usual(true), 0, true},
      {Usual(2), Usual(false), 2, false},
      {Usual::fromNumber(host::UsualType::DWord, 2), Usual(), 2, false},
      {Usual(3), Usual("TRUE"), 1, false},
      {Usual(2.0), Usual(1), 1, false},
      {Usual("0"), Usual(), 1, false},
      {Usual(-1), Usual(), 1, false},
  };
  for (const Case& c : cases) {
    auto t = host::makeRef<qv::qvMemTable>();
    t->Init(standardStructure(), arr({}), c.mode, c.readOnly);
    EXPECT_EQ(t->DataFormat(), c.wantMode) << host::ValType(c.mode);
    EXPECT_EQ(t->ReadOnly(), c.wantReadOnly) << host::ValType(c.readOnly);
  }
}

// An X field is refused twice, first by the DBSTRUCT assignment, then by INIT naming auStruct. The
// table ends closed with a null label and NIL data.
TEST_F(LifecycleTest, InitWithARefusedStructureReportsItAndEndsClosed) {
  auto t = host::makeRef<qv::qvMemTable>();
  // Init's base initialisation forgets clients, so the error goes to the
  // global error block; catch it there.
  ErrorBlockRecorder block;
  const std::vector<Usual>& seen = block.seen;
  t->Init(arr({field("A", "X", 1)}), arr({}), Usual(), Usual());
  ASSERT_EQ(seen.size(), 2u);  // the DbStruct assign's own report, then Init's
  const host::Error& e = *host::AsError(seen[1]);
  EXPECT_EQ(e.FuncSym, Symbol("INIT"));
  EXPECT_EQ(e.GenCode, 1u);
  EXPECT_EQ(e.Description, "Invalid parameter");
  EXPECT_EQ(e.Arg, "auStruct");
  EXPECT_EQ(host::AsError(seen[0])->FuncSym, Symbol("DBSTRUCT"));
  // Closed: label and data released.
  EXPECT_TRUE(t->oServerLabel.isObject() && !t->oServerLabel.asObject());
  EXPECT_TRUE(t->Data().isNil());
}

// A first row shorter than the structure makes USE report auData, then INIT reports it again, and
// no data stays bound.
TEST_F(LifecycleTest, InitWithAShortFirstRowReportsAuData) {
  ErrorBlockRecorder block;
  const std::vector<Usual>& seen = block.seen;
  auto t = table(standardStructure(), arr({arr({Usual("x")})}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(host::AsError(seen[0])->FuncSym, Symbol("USE"));
  EXPECT_EQ(host::AsError(seen[0])->Arg, "auData");
  EXPECT_EQ(host::AsError(seen[1])->FuncSym, Symbol("INIT"));
  EXPECT_EQ(host::AsError(seen[1])->Arg, "auData");
  EXPECT_TRUE(t->Data().isNil());
}

// The server reads and writes the caller's own rows: a change made by either side is seen by the
// other, padded to NAME's width of 10.
TEST_F(LifecycleTest, UseAdoptsTheCallersArray) {
  Served s;
  Usual rows = standardRows(3);
  EXPECT_TRUE(s.table->Use(rows, false));
  EXPECT_EQ(s.table->Data().identity(), rows.identity());
  rows.asArray()[0].asArray()[0] = Usual("CHANGED");
  s.table->GoTo(Usual(1));
  EXPECT_EQ(s.table->FIELDGET(Usual(1)).asString(), "CHANGED   ");
  // Changes through the server are seen by the caller too.
  s.table->FIELDPUT(Usual(1), Usual("SERVER"));
  EXPECT_EQ(rows.asArray()[0].asArray()[0].asString(), "SERVER    ");
}

// Appending two rows to three gives five, the new rows being the caller's own row arrays, with one
// notification 10 and a move to the top. An empty append sends nothing, an omitted lAppend
// replaces with nothing yet leaves the table in use, and a non-logic lAppend raises code 1.
TEST_F(LifecycleTest, UseReplacesOrAppendsAndNotifiesOnce) {
  Served s(standardStructure(), standardRows(3));
  s.client->clear();
  Usual more = standardRows(2);
  Usual args[] = {more, Usual(true)};
  EXPECT_TRUE(host::Send(s.self(), Symbol("Use"), args).asLogic());
  EXPECT_EQ(s.table->LastRec(), 5);
  EXPECT_FALSE(Probe::deleted(*s.table, 5));
  EXPECT_EQ(s.table->Data().asArray()[3].identity(), more.asArray()[0].identity());
  EXPECT_EQ(recNo(*s.table), 1u);  // positioned by GoTop
  EXPECT_EQ(s.client->codes(), (std::vector<int>{10}));

  s.client->clear();
  EXPECT_TRUE(host::Send(s.self(), "Use", arr({}), Usual(true)).asLogic());
  EXPECT_TRUE(s.client->codes().empty());
  EXPECT_EQ(s.table->LastRec(), 5);

  // An omitted lAppend replaces, as Init's own call does.
  EXPECT_TRUE(host::Send(s.self(), "Use", arr({})).asLogic());
  EXPECT_EQ(s.table->LastRec(), 0);
  EXPECT_TRUE(s.table->Used());
  EXPECT_EQ(s.client->codes(), (std::vector<int>{10}));
  EXPECT_EQ(raisedCode([&] { host::Send(s.self(), "Use", arr({}), Usual(1)); }), 1u);
}

// Appending the table's own data adds each of its two rows once, giving four, and the added rows
// share identity with the first two.
TEST_F(LifecycleTest, UseCanAppendTheTablesOwnRows) {
  Served s(standardStructure(), standardRows(2));
  EXPECT_TRUE(s.table->Use(s.table->Data(), true));
  const host::ArrayData& rows = s.table->Data().asArray();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(s.table->LastRec(), 4);
  EXPECT_EQ(rows[2].identity(), rows[0].identity());
  EXPECT_EQ(rows[3].identity(), rows[1].identity());
}

// The FIELDPUT left a change pending, so Use commits first: notification 1 comes before 10.
TEST_F(LifecycleTest, UseCommitsAPendingChangeFirst) {
  Served s;
  s.table->FIELDPUT(Usual(1), Usual("NEW"));
  s.client->clear();
  s.table->Use(standardRows(1), false);
  EXPECT_EQ(s.client->codes(), (std::vector<int>{1, 10}));
}

// 12345 is too wide for AGE's N 3. The refused Use keeps the old array, five records and record 3,
// and sends no notification.
TEST_F(LifecycleTest, AFailedUseLeavesTheTableAsItWas) {
  Served s(standardStructure(), standardRows(), Usual(2));
  const Usual before = s.table->Data();
  s.table->GoTo(Usual(3));
  s.client->clear();
  Usual tooWide = standardRows(2);
  tooWide.asArray()[0].asArray()[1] = Usual(12345);  // AGE is N 3
  EXPECT_FALSE(s.table->Use(tooWide, false));
  EXPECT_EQ(s.lastError().FuncSym, Symbol("USE"));
  EXPECT_EQ(s.lastError().Description, "Invalid parameter");
  EXPECT_EQ(s.table->Data().identity(), before.identity());
  EXPECT_EQ(s.table->LastRec(), 5);
  EXPECT_EQ(recNo(*s.table), 3u);
  EXPECT_TRUE(s.table->Used());
  EXPECT_EQ(s.client->codes(), (std::vector<int>{}));
}

// In mode 2 only row 1 is checked: 999 fits N 3 but 1000 does not, text cannot go into a number, a
// memo takes a string but not a number, and field 3 refuses NIL. The same bad value in row 2 is
// accepted.
TEST_F(LifecycleTest, ModeTwoValidatesOnlyTheFirstRow) {
  struct Case {
    int field;  // 0-based
    Usual value;
    bool accepted;
  } cases[] = {
      {1, Usual(999), true},      {1, Usual(1000), false},  // Str(1000, 3, 0) is "***"
      {1, Usual("20"), false},    {5, Usual(""), true},     // a memo holds a string
      {5, Usual(1), false},       {3, Usual(), false},
      {2, Usual(12345.67), true}, {2, Usual(123456.7), false},
  };
  for (const Case& c : cases) {
    Served s(standardStructure(), arr({}), Usual(2));
    Usual rows = standardRows(2);
    rows.asArray()[0].asArray()[c.field] = c.value;
    EXPECT_EQ(s.table->Use(rows, false), c.accepted) << c.field << " " << host::ValType(c.value);
    // A bad value in the second row is never looked at.
    Usual second = standardRows(2);
    second.asArray()[1].asArray()[c.field] = c.value;
    EXPECT_TRUE(s.table->Use(second, false));
  }
}

// A full table appends nothing and returns false without reporting anything.
TEST_F(LifecycleTest, AppendingStopsAtTheRecordLimit) {
  Served s(standardStructure(), standardRows(1));
  Probe::setLastRec(*s.table, qv::kMaxRecords);  // as if the table were full
  EXPECT_FALSE(s.table->Use(standardRows(1), true));
  EXPECT_TRUE(s.client->errors().empty());
  EXPECT_EQ(s.table->LastRec(), qv::kMaxRecords);
}

// Replacing caps the added rows at kMaxRecords, and appending caps them at the room left. Trace:
// kMaxRecords - 3 old plus 5 appended fit 3, replacing with 5 keeps 5, 2^31 rows give kMaxRecords,
// and a full table appending gives 0.
TEST_F(LifecycleTest, RowsThatFitTheTable) {
  struct Case {
    int32_t old;
    size_t added;
    bool append;
    size_t want;
  } cases[] = {
      {0, 5, false, 5},
      {10, 5, true, 5},
      {qv::kMaxRecords - 3, 5, true, 3},
      {qv::kMaxRecords - 3, 5, false, 5},
      {0, size_t{1} << 31, false, size_t{qv::kMaxRecords}},
      {qv::kMaxRecords, 1, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qv::rowsThatFit(c.old, c.added, c.append), c.want) << c.old << " + " << c.added;
  }
}

// The first Close sends notification 0 and drops the clients, so the second Close answers true but
// nobody hears it. Used, LastRec and the field count survive Close.
TEST_F(LifecycleTest, CloseTwiceAndTheClientHearsItOnce) {
  Served s;
  s.client->clear();
  EXPECT_TRUE(s.table->Close());
  EXPECT_EQ(s.client->codes(), (std::vector<int>{0}));
  EXPECT_EQ(s.table->nClientCount, 0u);
  EXPECT_TRUE(host::Send(s.self(), "Close").asLogic());
  EXPECT_EQ(s.client->codes(), (std::vector<int>{0}));
  // What Close keeps.
  EXPECT_TRUE(s.table->Used());
  EXPECT_EQ(s.table->LastRec(), 5);
  EXPECT_EQ(s.table->nFieldCount, 6u);
}

// A pending field write is committed first, so 1 comes before 0.
TEST_F(LifecycleTest, ACommittedCloseSendsCommitBeforeClosing) {
  Served s;
  s.table->FIELDPUT(Usual("NAME"), Usual("X"));
  s.client->clear();
  s.table->Close();
  EXPECT_EQ(s.client->codes(), (std::vector<int>{1, 0}));
}

// Once closed, each of these operations raises general code 35.
TEST_F(LifecycleTest, AClosedTableRefusesWorkWithClearErrors) {
  auto t = table(standardStructure(), standardRows());
  t->Close();
  // No client any more: reports reach the default error block, which raises.
  EXPECT_EQ(raisedCode([&] { t->GoTop(); }), 35u);
  EXPECT_EQ(raisedCode([&] {
              t->GoTo(Usual(2));
              t->Skip(Usual(1));
            }),
            35u);
  EXPECT_EQ(raisedCode([&] { t->FIELDGET(Usual(1)); }), 35u);
  EXPECT_EQ(raisedCode([&] {
              t->GoTo(Usual(1));
              t->FIELDPUT(Usual(1), Usual("x"));
            }),
            35u);
  EXPECT_EQ(raisedCode([&] { t->Deleted(); }), 35u);
  EXPECT_EQ(raisedCode([&] { t->Append(Usual()); }), 35u);
  EXPECT_EQ(raisedCode([&] { t->Use(standardRows(1), true); }), 35u);
}

// Leaving the scope releases the server, which closes and sends 0 once. The kept error's
// MethodSelf then reads null, so the stored report did not hold the instance alive.
TEST_F(LifecycleTest, DestroyingTheInstanceClosesIt) {
  auto client = RecordingClient::make();
  {
    auto t = qv::qvMemTable::create(standardStructure(), standardRows());
    client->registerWith(Usual(t));
    t->GoTo(Usual("x"));  // a kept error must not keep the server alive
  }
  EXPECT_EQ(client->codes(), (std::vector<int>{0}));
  ASSERT_EQ(client->errors().size(), 1u);
  EXPECT_EQ(host::AsError(client->errors()[0])->MethodSelf.get().asObject(), nullptr);
}

}  // namespace
