// Choosing the current order and removing orders.
#include <gtest/gtest.h>

#include "support/order_keys.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Usual;
using namespace qvtest;

// Fixture whose helper builds the table most tests here start from.
class OrderSelectionTest : public HostTest {
 protected:
  // Three orders A, B, C over the numbers table.
  Served threeOrders() {
    // Records 1, 2, 3 hold N = 2, 1, 3.
    Served s(numbersStructure(), numbersRows({2, 1, 3}));
    for (const char* name : {"A", "B", "C"}) createOrder(*s.table, name, "N");
    return s;
  }
};

TEST_F(OrderSelectionTest, SetOrderByNameNumberOrNothing) {
  Served s = threeOrders();
  auto& t = *s.table;
  // Cases run in sequence on one table: names are trimmed and case-blind (" b " picks 2), while 0,
  // NIL and a blank name leave no order current.
  struct Case {
    Usual order;
    uint32_t current;
  } cases[] = {{Usual(" b "), 2}, {Usual(3), 3}, {Usual(0), 0},   {Usual("C"), 3},
               {Usual(), 0},      {Usual(2), 2}, {Usual("  "), 0}};
  for (const Case& c : cases) {
    EXPECT_TRUE(t.SetOrder(c.order, {}));
    EXPECT_EQ(Probe::orders(t).currentNumber(), c.current);
  }
}

TEST_F(OrderSelectionTest, SetOrderRefusesWhatNamesNoOrder) {
  Served s = threeOrders();
  auto& t = *s.table;
  t.SetOrder(Usual(2), {});
  // Past the last of three, negative, unknown or logical: each fails with code 1 on uOrder, and
  // order 2 stays current.
  for (const Usual& bad : {Usual(4), Usual(-1), Usual("nope"), Usual(true)}) {
    s.client->clear();
    EXPECT_FALSE(t.SetOrder(bad, {}));
    EXPECT_EQ(Probe::orders(t).currentNumber(), 2u);
    EXPECT_EQ(s.lastError().GenCode, 1u);
    EXPECT_EQ(s.lastError().Arg, "uOrder");
    EXPECT_EQ(s.lastError().Description, "Invalid parameter");
  }
  // A name is shown as it was looked up.
  t.SetOrder(Usual(" nope "), {});
  // The reported value is trimmed and upper-cased.
  EXPECT_EQ(s.lastError().ArgValue.asString(), "NOPE");
  // Without orders anything goes.
  Table bare = table(numbersStructure(), numbersRows({1}));
  // With no orders, any value is accepted.
  EXPECT_TRUE(bare->SetOrder(Usual("nope"), {}));
}

TEST_F(OrderSelectionTest, SetOrderNeitherMovesNorAsks) {
  Served s = threeOrders();
  s.table->GoTo(Usual(3));
  s.client->clear();
  EXPECT_TRUE(s.table->SetOrder(Usual(1), {}));
  EXPECT_EQ(recNo(*s.table), 3u);
  // Only notification 10 arrives: no intent to move is asked, and record 3 stays current.
  EXPECT_EQ(s.client->codes(), (std::vector<int>{10}));
}

// Removing an order below the current one renumbers it (3 becomes 2); removing the current one, by
// number, 0 or empty name, leaves none current; past the last or an unknown name succeed
// unchanged; negative or logical fail.
TEST_F(OrderSelectionTest, ClearOrderRemovesOneOrAllAndKeepsTheCurrentOne) {
  struct Case {
    const char* what;
    uint32_t current;
    Usual which;
    bool result;
    uint32_t countAfter, currentAfter;
  } cases[] = {
      {"all", 2, Usual(), true, 0, 0},
      {"one before the current", 3, Usual(1), true, 2, 2},
      {"the current one", 2, Usual(2), true, 2, 0},
      {"0 is the current one", 3, Usual(0), true, 2, 0},
      {"0 without a current order", 0, Usual(0), true, 3, 0},
      {"beyond the last", 1, Usual(4), true, 3, 1},
      {"negative", 1, Usual(-1), false, 3, 1},
      {"by name", 3, Usual(" b "), true, 2, 2},
      {"a name no order has", 3, Usual("X"), true, 3, 3},
      {"an empty name is the current one", 3, Usual(""), true, 2, 0},
      {"another kind", 1, Usual(true), false, 3, 1},
  };
  for (const Case& c : cases) {
    Served s = threeOrders();
    auto& t = *s.table;
    // Each case starts on a fresh table with its own current order.
    t.SetOrder(Usual(static_cast<int32_t>(c.current)), {});
    s.client->clear();
    EXPECT_EQ(t.ClearOrder(c.which), c.result) << c.what;
    EXPECT_EQ(Probe::orders(t).count(), c.countAfter) << c.what;
    EXPECT_EQ(Probe::orders(t).currentNumber(), c.currentAfter) << c.what;
    // Even the failing cases report no error to the client.
    EXPECT_TRUE(s.client->errors().empty()) << c.what;
  }
}

TEST_F(OrderSelectionTest, AfterClearingTheSameOrdersCanBeMadeAgain) {
  Served s = threeOrders();
  ASSERT_TRUE(s.table->ClearOrder(Usual()));
  // Clearing all frees the names, and the new order becomes current as number 1.
  EXPECT_TRUE(createOrder(*s.table, "A", "N"));
  EXPECT_EQ(Probe::orders(*s.table).currentNumber(), 1u);
}

}  // namespace
