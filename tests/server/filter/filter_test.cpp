// SetFilter, ClearFilter, the Filter access and assign, and what the filter
// hides from the moves that meet it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

using FilterTest = HostTest;

// NIL, passed wherever an argument is left empty.
const Usual kNil;

// The records of `t` that a walk from the top shows.
std::vector<uint32_t> shown(qv::qvMemTable& t) {
  // The walk goes from the top with Skip(1) until Eof. The guard limits it to LastRec()+1 steps,
  // so a skip that fails to advance cannot loop forever.
  std::vector<uint32_t> met;
  t.GoTop();
  for (int guard = 0; !t.Eof() && guard <= t.LastRec(); ++guard) {
    met.push_back(recNo(t));
    t.Skip(Usual(1));
  }
  return met;
}

// The native block receives the server as its first argument and answers whether field 1,
// truncated to an int, is even.
Usual evenN() {
  return Usual(host::makeNativeBlock([](std::span<const Usual> a) {
    auto& t = static_cast<qv::qvMemTable&>(*a[0].asObject());
    return Usual(static_cast<int>(t.FIELDGET(Usual(1)).asDouble()) % 2 == 0);
  }));
}

// Records 1 to 4 under the filter `condition`, standing on record 3, with
// nothing recorded yet.
Served filteredOnRecordThree(const char* condition) {
  // Each case therefore starts with a filter already in place and a position away from the top, so
  // both effects of a new filter show.
  Served s(numbersStructure(), numbersRows({1, 2, 3, 4}));
  EXPECT_TRUE(s.table->SetFilter(Usual(condition), kNil));
  s.table->GoTo(Usual(3));
  s.client->clear();
  return s;
}

struct SetCase {
  const char* what;
  std::vector<Usual> args;  // as passed to SetFilter
  const char* text;         // the Filter access afterwards
  std::vector<uint32_t> shown;
};

// Every case answers TRUE and sends notifications 2 then 5. The stored text is kept verbatim,
// blanks included. A block given without text reads UNKNOWN, and a condition's second argument is
// ignored. A blank text, NIL with an empty text, no argument at all, or a null codeblock each
// clear the filter and show all four records.
TEST_F(FilterTest, SetFilterTakesABlockATextOrNothing) {
  const std::vector<uint32_t> all{1, 2, 3, 4};
  const SetCase cases[] = {
      {"a block alone", {evenN()}, "UNKNOWN", {2, 4}},
      {"a block and its text", {evenN(), Usual("even N")}, "even N", {2, 4}},
      {"a condition with blanks around it", {Usual("  N > 2 ")}, "  N > 2 ", {3, 4}},
      {"a condition and a second argument, ignored",
       {Usual("N < 3"), Usual("N > 3")},
       "N < 3",
       {1, 2}},
      {"the condition as the second argument", {kNil, Usual(" N == 1 ")}, " N == 1 ", {1}},
      {"a blank condition", {Usual("   ")}, "", all},
      {"NIL and an empty text", {kNil, Usual("")}, "", all},
      {"no argument", {}, "", all},
      {"NULL_CODEBLOCK", {Usual::nullCodeBlock()}, "", all},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.what);
    Served s = filteredOnRecordThree("N == 3");
    std::vector<Usual> args = c.args;
    EXPECT_TRUE(host::Send(s.self(), Symbol("SetFilter"), args).asLogic());
    EXPECT_EQ(s.client->codes(), (std::vector<int>{2, 5})) << "the filter goes to the top";
    EXPECT_EQ(host::IVarGet(s.self(), Symbol("Filter")).asString(), c.text);
    Usual info;
    // Info(28) is expected to answer the same text as the Filter access.
    EXPECT_EQ(s.table->Info(Usual(28), info).asString(), c.text);
    EXPECT_EQ(shown(*s.table), c.shown);
    EXPECT_TRUE(s.client->errors().empty());
  }
}

// The refusals are: a number, or NIL with or without a number, which name cbFilterBlock as
// argument 1; a block with non-string text, which gives GenCode 33; and "N >", which fails to
// compile. In each case the old filter, record 3 and an empty notification list remain.
TEST_F(FilterTest, ARefusedFilterLeavesTheFilterAndThePosition) {
  struct Bad {
    std::vector<Usual> args;
    uint32_t genCode;
    const char* description;
    const char* argument;
  } cases[] = {
      {{Usual(1)}, 1, "Invalid parameter", "cbFilterBlock"},
      {{kNil, Usual(5)}, 1, "Invalid parameter", "cbFilterBlock"},
      {{kNil}, 1, "Invalid parameter", "cbFilterBlock"},
      {{evenN(), Usual(5)}, 33, nullptr, ""},
      {{Usual("N >")}, 0, nullptr, ""},
  };
  for (const Bad& c : cases) {
    Served s = filteredOnRecordThree("N > 1");
    std::vector<Usual> args = c.args;
    EXPECT_FALSE(host::Send(s.self(), Symbol("SetFilter"), args).asLogic());
    EXPECT_EQ(s.lastError().FuncSym, Symbol("SETFILTER"));
    if (c.genCode) {
      EXPECT_EQ(s.lastError().GenCode, c.genCode);
    }
    if (c.description) {
      EXPECT_EQ(s.lastError().Description, c.description);
    }
    EXPECT_EQ(s.lastError().Arg, c.argument);
    // ArgNum is checked only for the cases that expect a named argument.
    if (*c.argument) {
      EXPECT_EQ(s.lastError().ArgNum, 1u);
    }
    EXPECT_EQ(s.table->Filter().asString(), "N > 1");
    EXPECT_EQ(recNo(*s.table), 3u);
    EXPECT_TRUE(s.client->codes().empty());
  }
}

// The Filter assign with text sets the filter. NIL is refused: the assign yields NIL and leaves
// the filter unchanged. An empty text clears the filter.
TEST_F(FilterTest, TheFilterAssignTakesOneArgumentAndRefusesNil) {
  Served s(numbersStructure(), numbersRows({1, 2, 3}));
  host::IVarPut(s.self(), Symbol("Filter"), Usual("N >= 2"));
  EXPECT_EQ(shown(*s.table), (std::vector<uint32_t>{2, 3}));
  EXPECT_TRUE(host::IVarPut(s.self(), Symbol("Filter"), kNil).isNil());
  EXPECT_EQ(s.lastError().Arg, "cbFilterBlock");
  EXPECT_EQ(s.table->Filter().asString(), "N >= 2");
  host::IVarPut(s.self(), Symbol("Filter"), Usual(""));
  EXPECT_EQ(s.table->Filter().asString(), "");
  EXPECT_EQ(shown(*s.table), (std::vector<uint32_t>{1, 2, 3}));
}

// Without a filter, ClearFilter neither moves nor notifies. With one, it goes to the top (2, 5)
// and lands on record 1.
TEST_F(FilterTest, ClearFilterMovesOnlyWhenThereWasAFilter) {
  Served s(numbersStructure(), numbersRows({1, 2, 3}));
  s.table->GoTo(Usual(2));
  s.client->clear();
  EXPECT_TRUE(host::Send(s.self(), "ClearFilter").asLogic());
  EXPECT_TRUE(s.client->codes().empty());
  EXPECT_EQ(recNo(*s.table), 2u);
  s.table->SetFilter(Usual("N == 3"), kNil);
  s.client->clear();
  EXPECT_TRUE(s.table->ClearFilter());
  EXPECT_EQ(s.client->codes(), (std::vector<int>{2, 5}));
  EXPECT_EQ(recNo(*s.table), 1u);
  EXPECT_EQ(s.table->Filter().asString(), "");
}

TEST_F(FilterTest, AFilterThatHidesEverythingLeavesTheEnd) {
  Served s(numbersStructure(), numbersRows({1, 2, 3}));
  EXPECT_TRUE(s.table->SetFilter(Usual("N > 9"), kNil));
  // With nothing shown, SetFilter's go-top ends at Eof on record 4, one past the three records.
  EXPECT_TRUE(s.table->Eof());
  EXPECT_EQ(recNo(*s.table), 4u);
  EXPECT_FALSE(s.table->Seek(Usual(2), kNil, kNil)) << "no order: nothing to seek in";
}

TEST_F(FilterTest, ARecordThatStopsMatchingStaysUntilTheServerMovesAway) {
  Served s(numbersStructure(), numbersRows({1, 2, 3}));
  s.table->SetFilter(Usual("N < 5"), kNil);
  s.table->GoTo(Usual(2));
  // Record 2 now fails N < 5 but stays current. A skip forward to 3 and back then passes over the
  // now-hidden record 2 and lands on 1.
  s.table->FIELDPUT(Usual("N"), Usual(7));
  EXPECT_EQ(recNo(*s.table), 2u);
  EXPECT_EQ(s.table->FIELDGET(Usual("N")).asDouble(), 7);
  s.table->Skip(Usual(1));
  s.table->Skip(Usual(-1));
  EXPECT_EQ(recNo(*s.table), 1u);
}

// Seeks, skips and the edges along an order hide what the filter hides; the
// key numbers and counts do not look at the filter or the deleted marks.
TEST_F(FilterTest, OrdersHideFilteredRecordsButCountEveryKey) {
  // The rows hold N = 4, 1, 3, 2, 5 for records 1 to 5, so the UP order visits records 2, 4, 3, 1,
  // 5. Record 4 (N 2) is deleted and hidden, and record 3 (N 3) is filtered out, leaving 2, 1 and
  // 5.
  Served s(numbersStructure(), numbersRows({4, 1, 3, 2, 5}));
  ASSERT_TRUE(createOrder(*s.table, "UP", "N"));
  s.table->SetViewDeleted(2);
  Probe::setDeleted(*s.table, 4, true);  // N 2
  s.table->SetFilter(Usual("N != 3"), kNil);
  EXPECT_EQ(shown(*s.table), (std::vector<uint32_t>{2, 1, 5}));
  EXPECT_TRUE(s.table->Seek(Usual(2), Usual(true), kNil));
  EXPECT_EQ(recNo(*s.table), 1u) << "soft: past the hidden 2 and the filtered 3";
  EXPECT_FALSE(s.table->Seek(Usual(3), Usual(false), kNil));
  s.table->GoTo(Usual(3));  // the filtered 3 itself
  // Standing on the filtered record 3, its key is still third of five. A top scope of 2 leaves the
  // keys from 2 to 5, which makes four.
  EXPECT_EQ(s.table->OrderKeyNo(kNil, kNil).asLong(), 3);
  EXPECT_EQ(s.table->OrderKeyCount(kNil, kNil).asLong(), 5);
  s.table->OrderTopScope(Usual(2));
  EXPECT_EQ(s.table->OrderKeyCount(kNil, kNil).asLong(), 4);
}

TEST_F(FilterTest, AFilterThatFailsOrAnswersNoLogicIsReportedByTheMove) {
  // Each of these answers is no LOGIC. SetFilter's go-top reports GenCode 33 under __DBSGOTOP.
  // Skip still answers TRUE, reports under __DBSSKIP and stays on record 1.
  const Usual answers[] = {Usual(1), kNil, Usual("T")};
  for (const Usual& answer : answers) {
    Served s(numbersStructure(), numbersRows({1, 2}));
    s.table->SetFilter(Usual(host::makeNativeBlock([answer](auto) { return answer; })), kNil);
    EXPECT_EQ(s.lastError().FuncSym, Symbol("__DBSGOTOP"));
    EXPECT_EQ(s.lastError().GenCode, 33u);
    s.table->GoTo(Usual(1));
    EXPECT_TRUE(s.table->Skip(Usual(1)));
    EXPECT_EQ(s.lastError().FuncSym, Symbol("__DBSSKIP"));
    EXPECT_EQ(recNo(*s.table), 1u) << "a failed skip stays where it started";
  }
  Served s(numbersStructure(), numbersRows({1, 2}));
  // A text that compiles but fails when evaluated is also reported by the go-top.
  s.table->SetFilter(Usual("N + 'x'"), kNil);  // compiles, fails when evaluated
  EXPECT_EQ(s.lastError().FuncSym, Symbol("__DBSGOTOP"));
}

}  // namespace
