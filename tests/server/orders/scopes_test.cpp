// Scopes: setting, reading and clearing them, and how they bound moves,
// seeks and key counts in ascending and descending orders.
#include <gtest/gtest.h>

#include "host/object/class_info.h"
#include "host/value/convert.h"
#include "host/value/settings.h"
#include "support/nav_fixture.h"
#include "support/server_probe.h"

namespace {

using host::Symbol;
using host::Usual;

// Records 1..10 hold the keys 1..10.
class ScopeTest : public qvtest::NavTest {
 protected:
  void serveOneToTen(bool descend = false) {
    std::vector<Usual> keys;
    for (int i = 1; i <= 10; ++i) keys.emplace_back(i);
    serve("N", 3, 0, keys);
    ASSERT_TRUE(makeOrder("BYK", descend));
  }
  void scope(const Usual& top, const Usual& bottom) {
    table->OrderTopScope(top);
    table->OrderBottomScope(bottom);
  }
  int64_t count() { return table->OrderKeyCount(Usual(), Usual()).asInteger(); }
};

TEST_F(ScopeTest, MovesKeepWithinTheScope) {
  serveOneToTen();
  EXPECT_EQ(table->OrderScope(Usual(0), Usual(3)).asInteger(), 3);
  EXPECT_EQ(recNo(), 3u);
  client->clear();
  EXPECT_EQ(table->OrderScope(Usual(1), Usual(7)).asInteger(), 7);
  EXPECT_EQ(client->codes(), (std::vector<int>{10}));  // no intent to move asked
  EXPECT_EQ(recNo(), 3u);
  for (uint32_t expected : {4u, 5u, 6u, 7u}) {
    table->Skip(Usual(1));
    EXPECT_EQ(recNo(), expected);
  }
  table->Skip(Usual(1));
  EXPECT_TRUE(table->Eof());
  EXPECT_TRUE(table->GoBottom());
  EXPECT_EQ(recNo(), 7u);
  EXPECT_EQ(count(), 5);
  // Backwards the top scope ends the move.
  table->GoTop();
  table->Skip(Usual(-1));
  EXPECT_EQ(recNo(), 3u);
  // Key numbers are not bounded by the scope.
  EXPECT_EQ(table->OrderKeyNo().asInteger(), 3);
}

TEST_F(ScopeTest, KeyCounts) {
  struct Case {
    Usual top, bottom;
    int64_t count;
  };
  const Case cases[] = {{{}, {}, 10},       {Usual(3), Usual(7), 5}, {{}, Usual(7), 7},
                        {Usual(3), {}, 8},  {Usual(7), Usual(3), 0}, {Usual(11), {}, 0},
                        {Usual(3.5), {}, 7}};
  for (bool descend : {false, true}) {
    serveOneToTen(descend);
    for (const Case& c : cases) {
      scope(c.top, c.bottom);
      EXPECT_EQ(count(), c.count) << "descending " << descend << " top " << host::ValType(c.top);
    }
  }
}

TEST_F(ScopeTest, TopAndBottomWithOneSideOpen) {
  serveOneToTen();
  table->OrderBottomScope(Usual(7));
  EXPECT_TRUE(table->GoTop());
  EXPECT_EQ(recNo(), 1u);
  // A bottom scope that equals no key still has a last key within it.
  table->OrderBottomScope(Usual::fromFloat(7.5, 4, 1));
  EXPECT_TRUE(table->GoBottom());
  EXPECT_EQ(recNo(), 7u);
  EXPECT_TRUE(found());
  // Hidden keys at the end of the scope are passed over.
  host::SetDeleted(true);
  Probe::setDeleted(*table, 7, true);
  Probe::setDeleted(*table, 6, true);
  EXPECT_TRUE(table->GoBottom());
  EXPECT_EQ(recNo(), 5u);
  // No visible key within the scope: the end position, both flags down.
  table->OrderTopScope(Usual(6));
  EXPECT_FALSE(table->GoBottom());
  EXPECT_EQ(recNo(), endRecord());
  EXPECT_FALSE(table->Bof() || table->Eof());
  EXPECT_FALSE(table->GoTop());
  EXPECT_EQ(recNo(), endRecord());
}

TEST_F(ScopeTest, SeeksMatchOnlyWithinTheScope) {
  serveOneToTen();
  scope(Usual(3), Usual(7));
  EXPECT_TRUE(table->Seek(Usual(1), Usual(true), Usual()));  // soft, below the scope
  EXPECT_EQ(recNo(), 3u);
  EXPECT_FALSE(table->Seek(Usual(8), Usual(true), Usual()));  // above the scope
  EXPECT_FALSE(table->Seek(Usual(2), Usual(false), Usual()));
  EXPECT_TRUE(table->Seek(Usual(7), Usual(false), Usual(true)));
  EXPECT_EQ(recNo(), 7u);
}

// In a descending order the scopes are still value bounds (top the lower,
// bottom the upper), and navigation shows exactly the keys within them in
// the order's own sequence: from the highest key in the scope down.
TEST_F(ScopeTest, DescendingOrdersWalkTheirScopeInTheirOwnSequence) {
  struct Case {
    Usual top, bottom;
    std::vector<uint32_t> walk;  // GoTop, then Skip(1) to the end
  } cases[] = {
      {Usual(3), Usual(7), {7, 6, 5, 4, 3}},
      {Usual(), Usual(7), {7, 6, 5, 4, 3, 2, 1}},
      {Usual(8), Usual(), {10, 9, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(host::toText(c.top) + ".." + host::toText(c.bottom));
    serveOneToTen(true);  // order: 10 9 ... 1
    scope(c.top, c.bottom);
    std::vector<uint32_t> met;
    for (table->GoTop(); !table->Eof() && met.size() <= 10; table->Skip(Usual(1))) {
      met.push_back(recNo());
    }
    EXPECT_EQ(met, c.walk);
    EXPECT_EQ(count(), static_cast<int64_t>(c.walk.size()));
    // The bottom is the last key of the sequence within the scope, and the
    // walk backwards from it shows the same keys the other way round.
    EXPECT_TRUE(table->GoBottom());
    std::vector<uint32_t> back;
    while (back.size() <= 10) {
      back.push_back(recNo());
      table->Skip(Usual(-1));
      if (table->Bof() || recNo() == back.back()) break;
    }
    EXPECT_EQ(std::vector<uint32_t>(back.rbegin(), back.rend()), c.walk);
  }
}

TEST_F(ScopeTest, ScopesBelongToTheirOrder) {
  serveOneToTen();
  ASSERT_TRUE(makeOrder("OTHER", true));
  table->OrderScope(Usual(2), Usual(5));  // any nScope but 1 means the top
  EXPECT_EQ(table->OrderTopScope().asInteger(), 5);
  EXPECT_TRUE(table->OrderBottomScope().isNil());
  ASSERT_TRUE(table->SetOrder(Usual(2), Usual()));
  EXPECT_TRUE(table->OrderTopScope().isNil());
  ASSERT_TRUE(table->SetOrder(Usual(1), Usual()));
  EXPECT_EQ(table->OrderTopScope().asInteger(), 5);
  EXPECT_TRUE(table->OrderScope(Usual(0), Usual()).isNil());
  EXPECT_TRUE(table->OrderTopScope().isNil());
}

TEST_F(ScopeTest, AValueOfAnotherKeyTypeIsRefused) {
  serveOneToTen();
  table->OrderTopScope(Usual(3));
  EXPECT_TRUE(table->OrderTopScope(Usual("B")).isNil());
  expectReport("ORDERTOPSCOPE", 0, "Failure");
  EXPECT_EQ(client->errors().size(), 1u);  // the kind failed without a report of its own
  EXPECT_EQ(table->OrderTopScope().asInteger(), 3);
  // A value no key can have is handed back and stored nowhere.
  Usual array(host::ArrayData::make());
  Usual answer = array;
  EXPECT_TRUE(table->DBOrderInfo(39, Usual(""), Usual(), answer));
  EXPECT_EQ(answer.identity(), array.identity());
  EXPECT_EQ(table->OrderTopScope().asInteger(), 3);
}

TEST_F(ScopeTest, TheKeyTypeIsLearnedOnABlankRecord) {
  serve("C", 2, 0, {Usual("AB"), Usual("BA")});
  ASSERT_TRUE(makeOrder("BYK"));
  Usual value("B");
  EXPECT_TRUE(table->DBOrderInfo(39, Usual(""), Usual(), value));
  EXPECT_EQ(value.asString(), "B");
  value = Usual(1);
  EXPECT_FALSE(table->DBOrderInfo(39, Usual(""), Usual(), value));
  EXPECT_TRUE(value.isNil());
  EXPECT_EQ(table->OrderTopScope().asString(), "B");
  EXPECT_TRUE(client->errors().empty());
}

TEST_F(ScopeTest, AScopeWithNothingInItFailsTheMoveToTheTop) {
  serveOneToTen();
  client->clear();
  EXPECT_TRUE(table->OrderScope(Usual(0), Usual(11)).isNil());
  expectReport("ORDERSCOPE", 0, "Failure");
  EXPECT_EQ(client->codes(), std::vector<int>{});     // no notification 10
  EXPECT_EQ(table->OrderTopScope().asInteger(), 11);  // the scope stays set
}

TEST_F(ScopeTest, AnEmptyScopeOpenOnOneSideLeavesNoEdgeKeyToStandOn) {
  serveOneToTen();
  // Only a bottom scope, below every key: the first key lies outside it.
  table->OrderBottomScope(Usual::fromFloat(0.5, 4, 1));
  EXPECT_FALSE(table->GoTop());
  EXPECT_EQ(recNo(), endRecord());
  EXPECT_FALSE(table->Bof() || table->Eof());
  EXPECT_EQ(count(), 0);
  // Only a top scope, above every key: likewise going to the bottom.
  scope(Usual(11), Usual());
  EXPECT_FALSE(table->GoBottom());
  EXPECT_EQ(recNo(), endRecord());
}

TEST_F(ScopeTest, ClearOrderScopeWithoutOrders) {
  serve("N", 3, 0, {Usual(1)});
  EXPECT_TRUE(table->ClearOrderScope().isNil());
  ASSERT_EQ(client->errors().size(), 4u);
  const char* const symbols[] = {"__ORDERINFO", "ORDERSCOPE", "__ORDERINFO", "ORDERSCOPE"};
  for (size_t i = 0; i < 4; ++i) {
    const host::Error& e = *host::AsError(client->errors()[i]);
    EXPECT_EQ(e.FuncSym, Symbol(symbols[i]));
    EXPECT_EQ(e.Description, i % 2 ? "Failure" : "Invalid parameter");
    EXPECT_EQ(e.Arg, i % 2 ? "" : "uOrder");
  }
}

TEST_F(ScopeTest, ClearOrderScopeClearsBothAndGoesToTheTop) {
  serveOneToTen();
  scope(Usual(3), Usual(7));
  table->GoBottom();
  EXPECT_TRUE(table->ClearOrderScope().isNil());
  EXPECT_TRUE(table->OrderTopScope().isNil());
  EXPECT_TRUE(table->OrderBottomScope().isNil());
  EXPECT_EQ(recNo(), 1u);
  EXPECT_EQ(count(), 10);
}

TEST_F(ScopeTest, ReachableByName) {
  serveOneToTen();
  EXPECT_EQ(host::IVarPut(self(), Symbol("OrderTopScope"), Usual(4)).asInteger(), 4);
  EXPECT_EQ(host::IVarPut(self(), Symbol("OrderBottomScope"), Usual(6)).asInteger(), 6);
  EXPECT_EQ(host::IVarGet(self(), Symbol("OrderTopScope")).asInteger(), 4);
  EXPECT_EQ(host::IVarGet(self(), Symbol("OrderBottomScope")).asInteger(), 6);
  EXPECT_EQ(host::Send(self(), "OrderKeyCount", Usual(), Usual()).asInteger(), 3);
  EXPECT_EQ(host::Send(self(), "OrderScope", Usual(1), Usual(5)).asInteger(), 5);
  EXPECT_TRUE(host::Send(self(), "ClearOrderScope").isNil());
  EXPECT_EQ(count(), 10);
}

}  // namespace
