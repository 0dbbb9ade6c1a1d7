// Append, Commit, the lock protocol and Info.
#include <gtest/gtest.h>

#include <vector>

#include "host/object/class_info.h"
#include "host/value/compare.h"
#include "host/value/convert.h"
#include "server/core/limits.h"
#include "support/mem_table.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using AppendTest = HostTest;

// Appends to an empty table that starts with Empty selection state; after the append the state is
// Within and the new record is current and not at either end.
TEST_F(AppendTest, AppendAddsABlankRecordAndMovesOntoIt) {
  Usual rows = arr({});
  Served s(standardStructure(), rows);
  s.client->clear();
  Probe::relations(*s.table).setSelectionState(qv::relations::SelectionState::Empty);
  EXPECT_TRUE(host::Send(s.self(), "Append").asLogic());
  EXPECT_EQ(s.table->LastRec(), 1);
  EXPECT_EQ(recNo(*s.table), 1u);
  EXPECT_FALSE(s.table->Bof());
  EXPECT_FALSE(s.table->Eof());
  EXPECT_FALSE(host::IVarGet(s.self(), Symbol("Deleted")).asLogic());
  EXPECT_TRUE(Probe::commitPending(*s.table));
  EXPECT_EQ(Probe::relations(*s.table).selectionState(), qv::relations::SelectionState::Within);
  EXPECT_EQ(s.client->codes(), (std::vector<int>{2, 7}));

  // A copy of the blank row: equal values in an array of its own.
  const Usual added = s.table->Data().asArray()[0];
  const host::ArrayData& blank = Probe::blankRow(*s.table).asArray();
  EXPECT_NE(added.identity(), Probe::blankRow(*s.table).identity());
  ASSERT_EQ(added.asArray().size(), blank.size());
  for (uint32_t i = 0; i < blank.size(); ++i) {
    EXPECT_TRUE(host::ExactEqual(added.asArray()[i], blank[i])) << i;
  }
  s.table->FIELDPUT(Usual("NAME"), Usual("NEW"));
  EXPECT_EQ(blank[0].asString(), "");
}

// The new row lands in the adopted array, which grows from 2 to 3, and the server moves to record
// 3.
TEST_F(AppendTest, AppendedRecordsGoIntoTheAdoptedArray) {
  Usual rows = standardRows(2);
  Served s(standardStructure(), rows);
  EXPECT_TRUE(s.table->Append(Usual()));
  EXPECT_EQ(rows.asArray().size(), 3u);
  EXPECT_EQ(recNo(*s.table), 3u);
  EXPECT_FALSE(Probe::deleted(*s.table, 3));
}

// A client that answers false to IntentToMove stops the append: code 999, APPEND, and no change to
// count, position or pending commit. Only notification 2 goes out.
TEST_F(AppendTest, ARefusedAppendChangesNothing) {
  Served s;
  s.table->GoTo(Usual(2));
  s.client->clear();
  s.client->answerIntentToMove(Usual(false));
  EXPECT_FALSE(s.table->Append(Usual()));
  EXPECT_EQ(s.lastError().FuncSym, Symbol("APPEND"));
  EXPECT_EQ(s.lastError().GenCode, 999u);
  EXPECT_EQ(s.lastError().Description, "IntentToMove returned false.");
  EXPECT_EQ(s.table->LastRec(), 5);
  EXPECT_EQ(recNo(*s.table), 2u);
  EXPECT_FALSE(Probe::commitPending(*s.table));
  EXPECT_EQ(s.client->codes(), (std::vector<int>{2}));
}

// At kMaxRecords, Append returns false with no notification, no report and no new row; the count
// is then set back to the five real rows.
TEST_F(AppendTest, AFullTableTakesNoMoreSilently) {
  Served s;
  Probe::setLastRec(*s.table, qv::kMaxRecords);
  s.client->clear();
  EXPECT_FALSE(s.table->Append(Usual()));
  EXPECT_TRUE(s.client->codes().empty());
  EXPECT_TRUE(s.client->errors().empty());
  EXPECT_EQ(s.table->Data().asArray().size(), 5u);
  Probe::setLastRec(*s.table, 5);
}

// The failed GoTo leaves an error in place. Two commits send one notification 1, described COMMIT,
// because only the first finds a pending change; the kept error is cleared too.
TEST_F(AppendTest, CommitEndsAPendingChangeOnce) {
  Served s;
  s.table->Append(Usual());
  s.table->GoTo(Usual("x"));  // leaves an error to clear
  s.client->clear();
  EXPECT_TRUE(host::Send(s.self(), "Commit").asLogic());
  EXPECT_TRUE(s.table->Commit());
  EXPECT_EQ(s.client->codes(), (std::vector<int>{1}));
  EXPECT_EQ(s.client->notifications()[0].description.asSymbol(), Symbol("COMMIT"));
  EXPECT_FALSE(Probe::commitPending(*s.table));
  EXPECT_EQ(Probe::lastError(*s.table).asObject(), nullptr);
}

// Every lock call answers true. In round 0 the GoTo error survives them; Close clears it, so round
// 1 sees no flag, and the locks still answer true on the closed table.
TEST_F(AppendTest, LocksAreGrantedWithoutAnyEffect) {
  Served s;
  s.table->GoTo(Usual("x"));  // an error the lock calls must leave in place
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(host::Send(s.self(), "RLOCK", Usual(3)).asLogic());
    EXPECT_TRUE(host::Send(s.self(), "FLOCK").asLogic());
    EXPECT_TRUE(host::Send(s.self(), "Unlock", Usual()).asLogic());
    EXPECT_TRUE(host::Send(s.self(), "RLockVerify").asLogic());
    EXPECT_EQ(Probe::errorFlag(*s.table), round == 0);
    s.table->Close();
  }
}

TEST_F(AppendTest, InfoAnswersTheFewFactsOfAMemoryTable) {
  Served s;
  // Record 6 is past the five records, and found is forced false before asking.
  s.table->GoTo(Usual(6));
  Probe::setFound(*s.table, false);
  struct Case {
    Usual kind;
    const char* want;  // ValType and text of the answer
  } cases[] = {
      {Usual(22), "N 0"},
      {Usual(24), "C "},
      {Usual(25), "L .T."},
      {Usual(26), "L .T."},
      {Usual(27), "L .T."},
      {Usual(28), "C "},
      {Usual(29), "L .F."},
      {Usual(30), "N 6"},
      {Usual(38), "N 0"},
      {Usual(1), "U NIL"},
      {Usual::fromNumber(host::UsualType::DWord, 30), "N 6"},
  };
  // The answer is stored back into uInfo, so each round starts uInfo with a stale string to show
  // it is overwritten.
  for (const Case& c : cases) {
    Usual uInfo("stale");
    Usual args[] = {c.kind, uInfo};
    const Usual answer = host::Send(s.self(), Symbol("Info"), args);
    EXPECT_EQ(std::string(1, host::ValType(answer)) + " " + host::toText(answer), c.want);
    EXPECT_TRUE(host::ExactEqual(args[1], answer)) << "the answer is stored into uInfo";
  }
  Usual handle;
  // Kind 23 answers a pointer, and it is null.
  EXPECT_TRUE(s.table->Info(Usual(23), handle).isPtr());
  EXPECT_EQ(handle.asPtr(), nullptr);

  // A kind given as text, a float or NIL is refused: the result and uInfo become NIL, and the
  // report names INFO and kInfoType.
  for (const Usual& bad : {Usual("22"), Usual(22.0), Usual()}) {
    Usual uInfo("stale");
    EXPECT_TRUE(s.table->Info(bad, uInfo).isNil());
    EXPECT_TRUE(uInfo.isNil());
    EXPECT_EQ(s.lastError().FuncSym, Symbol("INFO"));
    EXPECT_EQ(s.lastError().Description, "Invalid parameter");
    EXPECT_EQ(s.lastError().Arg, "kInfoType");
  }
}

}  // namespace
