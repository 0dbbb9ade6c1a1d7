// Orders following appends and field changes; custom orders; roll-backs.
#include <gtest/gtest.h>

#include "host/expr/compiler.h"
#include "support/order_keys.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Usual;
using namespace qvtest;

class KeyUpkeepTest : public HostTest {};

TEST_F(KeyUpkeepTest, InsertionFollowsKeyThenRecordOrder) {
  Table t = table(numbersStructure(), numbersRows({9, 1, 2}));
  ASSERT_TRUE(createOrder(*t, "A", "N"));
  ASSERT_TRUE(createOrder(*t, "D", "N", {}, Usual(true)));
  ASSERT_TRUE(t->Append({}));  // record 4
  t->FIELDPUT(Usual("N"), Usual(1));
  EXPECT_EQ(describeKeys(*t, 1), "2:1 4:1 3:2 1:9");
  EXPECT_EQ(describeKeys(*t, 2), "1:9 3:2 4:1 2:1");
  t->GoTo(Usual(1));
  t->FIELDPUT(Usual("N"), Usual(1));
  EXPECT_EQ(describeKeys(*t, 1), "1:1 2:1 4:1 3:2");
}

TEST_F(KeyUpkeepTest, UniqueOrdersKeepTheStandingRecordAndPromoteOnRemoval) {
  Table t = table(numbersStructure(), numbersRows({1, 1, 5, 1}));
  t->GoTo(Usual(3));
  t->FIELDPUT(Usual("N"), Usual(7));
  ASSERT_TRUE(createOrder(*t, "U", "N", Usual(true)));
  EXPECT_EQ(describeKeys(*t, 1), "1:1{2,4} 3:7");
  // Record 3 takes key 1: it joins the list at its place; record 1 stands.
  t->FIELDPUT(Usual("N"), Usual(1));
  EXPECT_EQ(describeKeys(*t, 1), "1:1{2,3,4}");
  // The standing record leaves: the first of its list stands instead.
  t->GoTo(Usual(1));
  t->FIELDPUT(Usual("N"), Usual(8));
  EXPECT_EQ(describeKeys(*t, 1), "2:1{3,4} 1:8");
}

TEST_F(KeyUpkeepTest, AnUnchangedKeyKeepsItsPlaceAChangedOneMeetsTheConditionsAgain) {
  Table t = table(numbersStructure(), numbersRows({1, 2, 3}));
  t->SetOrderCondition(Usual("S < 'A3'"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
  ASSERT_TRUE(createOrder(*t, "F", "N"));
  EXPECT_EQ(describeKeys(*t, 1), "1:1 2:2");
  // S changes (the condition now excludes record 2), the key N does not.
  t->GoTo(Usual(2));
  t->FIELDPUT(Usual("S"), Usual("A9"));
  EXPECT_EQ(describeKeys(*t, 1), "1:1 2:2");
  // The key changes: the record is offered again and now fails the condition.
  t->FIELDPUT(Usual("N"), Usual(4));
  EXPECT_EQ(describeKeys(*t, 1), "1:1");
  // A record the order did not hold joins it once it passes.
  t->GoTo(Usual(3));
  t->FIELDPUT(Usual("S"), Usual("A0"));
  EXPECT_EQ(describeKeys(*t, 1), "1:1 3:3");
}

TEST_F(KeyUpkeepTest, AppendAddsKeysExceptToCustomAndSingleRecordOrders) {
  Served s(numbersStructure(), numbersRows({5}));
  auto& t = *s.table;
  ASSERT_TRUE(createOrder(t, "ALL", "N"));
  t.SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, Usual(true), {});
  ASSERT_TRUE(createOrder(t, "CUSTOM", "N"));
  t.SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, Usual(3), {}, {}, {}, {}, {}, {});
  ASSERT_TRUE(createOrder(t, "THIRD", "N"));
  s.client->clear();
  ASSERT_TRUE(t.Append({}));
  ASSERT_TRUE(t.Append({}));
  EXPECT_EQ(describeKeys(t, 1), "2:0 3:0 1:5");
  EXPECT_EQ(describeKeys(t, 2), "");
  EXPECT_EQ(describeKeys(t, 3), "3:0");
  EXPECT_EQ(s.client->codes(), (std::vector<int>{2, 7, 2, 7}));
}

TEST_F(KeyUpkeepTest, AnAppendAnOrderRefusesLeavesNothingBehind) {
  Served s(numbersStructure(), numbersRows({1, 2}));
  auto& t = *s.table;
  ASSERT_TRUE(createOrder(t, "N", "N"));
  // The second key fails on a blank record (N = 0).
  ASSERT_TRUE(createOrder(t, "BAD", "IIF(N = 0, NIL, N)"));
  t.GoTo(Usual(2));
  s.client->clear();
  EXPECT_FALSE(t.Append({}));
  EXPECT_EQ(t.LastRec(), 2);
  EXPECT_EQ(t.Data().asArray().size(), 2u);
  EXPECT_EQ(recNo(t), 2u);
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(describeKeys(t, 1), "1:1 2:2");
  EXPECT_EQ(describeKeys(t, 2), "1:1 2:2");
  EXPECT_EQ(s.lastError().Description, "The data type which can't be sorted is found.");
  // The append is still announced.
  EXPECT_EQ(s.client->codes().back(), 7);
  // A later append gets a fresh record number and keys again.
  Probe::order(t, 2).keyBlock = Usual(host::Compile("{|o| o:N}"));
  ASSERT_TRUE(t.Append({}));
  EXPECT_EQ(describeKeys(t, 2), "3:0 1:1 2:2");
}

TEST_F(KeyUpkeepTest, AChangeAnOrderRefusesRestoresTheFieldAndEveryOrder) {
  Served s(numbersStructure(), numbersRows({1, 2, 3}));
  auto& t = *s.table;
  ASSERT_TRUE(createOrder(t, "N", "N"));
  ASSERT_TRUE(createOrder(t, "BAD", "IIF(N > 50, NIL, N)"));
  t.GoTo(Usual(1));
  s.client->clear();
  EXPECT_TRUE(t.FIELDPUT(Usual("N"), Usual(99)).isNil());
  EXPECT_EQ(t.FIELDGET(Usual("N")).asDouble(), 1.0);
  EXPECT_EQ(describeKeys(t, 1), "1:1 2:2 3:3");
  EXPECT_EQ(describeKeys(t, 2), "1:1 2:2 3:3");
  EXPECT_EQ(s.lastError().GenCode, 999u);
  EXPECT_EQ(s.lastError().Description, "Failure");
  EXPECT_EQ(s.lastError().FuncSym.name(), "FIELDPUT");
  EXPECT_FALSE(Probe::commitPending(t));
  // No change was announced.
  for (int code : s.client->codes()) EXPECT_NE(code, -1);
}

TEST_F(KeyUpkeepTest, TheOrderThatRefusesAChangeIsLeftAsItWas) {
  Served s(numbersStructure(), numbersRows({1, 2}));
  auto& t = *s.table;
  ASSERT_TRUE(createOrder(t, "N", "N"));
  // A custom order holds only the keys given to it: none here.
  t.SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, Usual(true), {});
  ASSERT_TRUE(createOrder(t, "CUSTOM", "IIF(N > 50, NIL, N)"));
  t.GoTo(Usual(1));
  EXPECT_TRUE(t.FIELDPUT(Usual("N"), Usual(99)).isNil());
  EXPECT_EQ(describeKeys(t, 1), "1:1 2:2");
  EXPECT_EQ(describeKeys(t, 2), "");  // the old value offered back would have added it
}

TEST_F(KeyUpkeepTest, CustomOrdersTakeKeysOnRequest) {
  Served s(numbersStructure(), numbersRows({4, 8}));
  auto& t = *s.table;
  t.SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, Usual(true), {});
  ASSERT_TRUE(createOrder(t, "C", "N"));
  t.GoTo(Usual(2));
  // A block, a text, NIL (the order's own key block).
  EXPECT_TRUE(t.OrderKeyAdd(1u, Usual(host::Compile("{|| 100}"))));
  EXPECT_EQ(describeKeys(t, 1), "2:100");
  t.GoTo(Usual(1));
  EXPECT_TRUE(t.OrderKeyAdd(1u, Usual(" N * 2 ")));
  EXPECT_EQ(describeKeys(t, 1), "1:8 2:100");
  // A record it holds keeps its key, whatever is offered.
  EXPECT_TRUE(t.OrderKeyAdd(1u, Usual(5)));
  EXPECT_EQ(describeKeys(t, 1), "1:8 2:100");
  EXPECT_TRUE(t.OrderKeyDel(1u, 1, false));
  EXPECT_EQ(describeKeys(t, 1), "2:100");
  // Anything but NIL, a text or a block is refused.
  EXPECT_FALSE(t.OrderKeyAdd(1u, Usual(5)));
  EXPECT_EQ(s.lastError().Arg, "uExpr");
  EXPECT_EQ(s.lastError().Description, "Invalid parameter");
  EXPECT_EQ(describeKeys(t, 1), "2:100");
}

TEST_F(KeyUpkeepTest, KeyOperationsRefuseBadArgumentsAndAnEndPosition) {
  Served s(numbersStructure(), numbersRows({1, 2}));
  auto& t = *s.table;
  ASSERT_TRUE(createOrder(t, "N", "N"));
  struct Case {
    const char* what;
    std::function<bool()> call;
    const char* argName;
  } cases[] = {
      {"add, order 2", [&] { return t.OrderKeyAdd(2u, Usual()); }, "wOrder"},
      {"update, order 0", [&] { return t.OrderKeyUpd(0u); }, "wOrder"},
      {"delete, order 5", [&] { return t.OrderKeyDel(5u, 1, false); }, "wOrder"},
      {"delete, record 3", [&] { return t.OrderKeyDel(1u, 3, false); }, "liRecNo"},
      {"delete, record 0", [&] { return t.OrderKeyDel(1u, 0, true); }, "liRecNo"},
  };
  for (const Case& c : cases) {
    s.client->clear();
    EXPECT_FALSE(c.call()) << c.what;
    ASSERT_EQ(s.client->errors().size(), 1u) << c.what;
    EXPECT_EQ(s.lastError().GenCode, 1u) << c.what;
    EXPECT_EQ(s.lastError().Arg, c.argName) << c.what;
  }
  // At the end position there is no record to add or update: FALSE, no report.
  t.GoTo(Usual(3));
  s.client->clear();
  EXPECT_FALSE(t.OrderKeyAdd(1u, Usual()));
  EXPECT_FALSE(t.OrderKeyUpd(1u));
  EXPECT_TRUE(s.client->errors().empty());
}

TEST_F(KeyUpkeepTest, OrdersAreDroppedWhenTheDataIsReplaced) {
  Table t = table(numbersStructure(), numbersRows({1, 2}));
  ASSERT_TRUE(createOrder(*t, "N", "N"));
  ASSERT_TRUE(t->Use(numbersRows({3}), false));
  EXPECT_EQ(Probe::orders(*t).count(), 0u);
  EXPECT_EQ(Probe::orders(*t).currentNumber(), 0u);
  ASSERT_TRUE(createOrder(*t, "N", "N"));
  EXPECT_EQ(describeKeys(*t, 1), "1:3");
}

}  // namespace
