// Count and the evaluation loops over a scope: where a walk starts and ends,
// what it reports.
#include <gtest/gtest.h>

#include <vector>

#include "host/expr/compiler.h"
#include "host/object/class_info.h"
#include "host/value/codeblock.h"
#include "support/mem_table.h"
#include "support/order_keys.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using ScopedEvaluationTest = HostTest;

const Usual kNil;

// Compiles codeblock source text into a block value.
Usual block(const char* text) {
  return Usual(host::Compile(text));
}

struct CountCase {
  const char* what;
  uint32_t start;  // the current record
  Usual forBlock, whileBlock, scope;
  int32_t count;
  uint32_t endsOn;  // 6: the end position
  bool eof;
};

// The arguments are for, while and scope. NIL, FALSE or 0 count all five records from the top,
// ending at Eof. A number counts that many records from the current one (3.4 becomes 3) and stops
// on the last record counted: from 2 it counts 2, 3, 4 and stays on 4. TRUE counts the rest. A
// while condition stops on the first record that fails it. In the last case, next 3 from record 1
// walks 1, 2, 3, and the for condition drops record 2.
TEST_F(ScopedEvaluationTest, CountCountsTheRecordsOfItsScope) {
  const CountCase cases[] = {
      {"no scope: every record", 3, kNil, kNil, kNil, 5, 6, true},
      {"next 3", 2, kNil, kNil, Usual(3), 3, 4, false},
      {"next 3.4, a whole number", 2, kNil, kNil, Usual(3.4), 3, 4, false},
      {"the rest", 4, kNil, kNil, Usual(true), 2, 6, true},
      {"FALSE: the whole table", 4, kNil, kNil, Usual(false), 5, 6, true},
      {"0: the whole table", 4, kNil, kNil, Usual(0), 5, 6, true},
      {"a for condition", 1, Usual("N % 2 == 1"), kNil, kNil, 3, 6, true},
      {"a for block", 1, block("{|| N > 3}"), kNil, kNil, 2, 6, true},
      {"a for condition that never holds", 1, Usual(".F."), kNil, kNil, 0, 6, true},
      {"a while condition from the current record", 2, kNil, Usual("N <= 3"), kNil, 2, 4, false},
      {"a while condition false at once", 3, kNil, Usual("N < 3"), kNil, 0, 3, false},
      {"for and while and next", 1, Usual("N != 2"), Usual("N < 5"), Usual(3), 2, 3, false},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.what);
    Served s(numbersStructure(), numbersRows({1, 2, 3, 4, 5}));
    s.table->GoTo(Usual(static_cast<int32_t>(c.start)));
    s.client->clear();
    Usual args[] = {c.forBlock, c.whileBlock, c.scope};
    EXPECT_EQ(host::Send(s.self(), Symbol("Count"), args).asLong(), c.count);
    EXPECT_EQ(recNo(*s.table), c.endsOn);
    EXPECT_EQ(s.table->Eof(), c.eof);
    // Only the first notification (2) and the last (3) are fixed; whatever lies between is not
    // checked.
    EXPECT_EQ(s.client->codes().front(), 2);
    EXPECT_EQ(s.client->codes().back(), 3);
    EXPECT_TRUE(s.client->errors().empty());
  }
}

TEST_F(ScopedEvaluationTest, CountSeesOnlyTheRecordsNavigationShows) {
  // With records 2 and 4 deleted and hidden, records 1, 3 and 5 remain (3). The filter N > 1 drops
  // record 1, leaving 3 and 5 (2).
  Served s(numbersStructure(), numbersRows({1, 2, 3, 4, 5}));
  Probe::setDeleted(*s.table, 2, true);
  Probe::setDeleted(*s.table, 4, true);
  s.table->SetViewDeleted(2);
  EXPECT_EQ(s.table->Count(kNil, kNil, kNil), 3);
  s.table->SetFilter(Usual("N > 1"), kNil);
  EXPECT_EQ(s.table->Count(kNil, kNil, kNil), 2);
  // Along an order within its scope.
  ASSERT_TRUE(createOrder(*s.table, "DOWN", "N", kNil, Usual(true)));
  s.table->OrderTopScope(Usual(2));
  s.table->OrderBottomScope(Usual(4));
  // Within the scope from 2 to 4, only record 3 is both visible and inside the scope.
  EXPECT_EQ(s.table->Count(kNil, kNil, kNil), 1);
  s.table->SetViewDeleted(1);
  s.table->GoTop();
  // Once deleted records show again, the scope holds N 4, 3 and 2, and the for condition N < 4
  // keeps 3 and 2.
  EXPECT_EQ(s.table->Count(Usual("N < 4"), kNil, Usual(true)), 2);
}

// A for argument that is no block is refused before any move. A negative next is refused after the
// move has been announced. A for block answering 1 fails during the walk. Every case returns 0.
TEST_F(ScopedEvaluationTest, ARefusedCountReportsAndReturnsZero) {
  struct Bad {
    Usual forBlock, scope;
    const char* description;
    const char* argument;
    bool moved;
  } cases[] = {
      {Usual(1), kNil, "Invalid parameter", "cbForBlock", false},
      {kNil, Usual(-1), "The next argument must not be negative or zero.", "", true},
      {block("{|| 1 }"), kNil, nullptr, "", true},
  };
  for (const Bad& c : cases) {
    Served s(numbersStructure(), numbersRows({1, 2, 3}));
    s.table->GoTo(Usual(2));
    s.client->clear();
    EXPECT_EQ(s.table->Count(c.forBlock, kNil, c.scope), 0);
    if (c.description) {
      EXPECT_EQ(s.lastError().Description, c.description);
    }
    EXPECT_EQ(s.lastError().Arg, c.argument);
    // An empty notification list shows that the refusal came before the client was asked to move.
    EXPECT_EQ(s.client->codes().empty(), !c.moved);
  }
  Served s(numbersStructure(), numbersRows({1, 2, 3}));
  // A vetoed move makes Count answer 0 and report the veto under COUNT.
  s.client->answerIntentToMove(Usual(false));
  EXPECT_EQ(s.table->Count(kNil, kNil, kNil), 0);
  EXPECT_EQ(s.lastError().FuncSym, Symbol("COUNT"));
  EXPECT_EQ(s.lastError().Description, "IntentToMove returned false.");
}

// A seek that found nothing stands on no record with the end flag down:
// a walk from there has no record to count.
TEST_F(ScopedEvaluationTest, AWalkFromNoRecordCountsNothing) {
  // The exact seek for 9 fails without setting Eof, so no record is current, and both the rest and
  // next 2 count nothing.
  Served s(numbersStructure(), numbersRows({1, 2, 3}));
  ASSERT_TRUE(createOrder(*s.table, "UP", "N"));
  EXPECT_FALSE(s.table->Seek(Usual(9), Usual(false), kNil));
  EXPECT_FALSE(s.table->Eof());
  EXPECT_EQ(s.table->Count(kNil, kNil, Usual(true)), 0);
  EXPECT_EQ(s.table->Count(kNil, kNil, Usual(2)), 0);
}

TEST_F(ScopedEvaluationTest, TheEvaluationLoopStopsWhenItsBlockAnswersFalse) {
  Served s(numbersStructure(), numbersRows({1, 2, 3, 4}));
  std::vector<int> seen;
  const Usual upToThree(host::makeNativeBlock([&seen](std::span<const Usual> a) {
    auto& t = static_cast<qv::qvMemTable&>(*a[0].asObject());
    seen.push_back(static_cast<int>(t.FIELDGET(Usual(1)).asDouble()));
    return Usual(seen.back() < 3);
  }));
  // The block is the first of the eight arguments of __DbServerEval. It answers FALSE on record 3,
  // which ends the walk there with a FALSE result and no error.
  Usual args[] = {upToThree, kNil, kNil, kNil, Usual(123), kNil, kNil, kNil};
  EXPECT_FALSE(host::Send(s.self(), Symbol("__DbServerEval"), args).asLogic());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(recNo(*s.table), 3u);
  EXPECT_TRUE(s.client->errors().empty());
  // An answer that is no LOGIC does not end the walk.
  EXPECT_TRUE(s.table->DbServerEval(block("{|| 7 }"), kNil, kNil, 0, kNil, false, false, false));
  EXPECT_TRUE(s.table->Eof());
}

// An error inside the block makes the loop answer FALSE under __DBSERVEREVAL and leaves it on
// record 1. A non-LOGIC while answer in DbEraseEval is reported as GenCode 33 under __DBERASEEVAL.
TEST_F(ScopedEvaluationTest, AnErrorInsideTheWalkIsReportedByTheLoop) {
  Served s(numbersStructure(), numbersRows({1, 2, 3}));
  EXPECT_FALSE(
      s.table->DbServerEval(block("{|| N + 'x' }"), kNil, kNil, 0, kNil, false, false, false));
  EXPECT_EQ(s.lastError().FuncSym, Symbol("__DBSERVEREVAL"));
  EXPECT_EQ(recNo(*s.table), 1u);
  EXPECT_FALSE(s.table->DbEraseEval(kNil, kNil, block("{|| 'x' }"), 0, kNil, false, false, false));
  EXPECT_EQ(s.lastError().FuncSym, Symbol("__DBERASEEVAL"));
  EXPECT_EQ(s.lastError().GenCode, 33u) << "a while condition answers a LOGIC";
}

}  // namespace
