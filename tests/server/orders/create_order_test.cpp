// Building orders: key order, unique folding, the records a build visits,
// its conditions, errors and the decimal separator.
#include <gtest/gtest.h>

#include "host/expr/compiler.h"
#include "host/value/settings.h"
#include "support/order_keys.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Usual;
using namespace qvtest;

// Builds tables directly or through Served, depending on whether a test reads errors reported to
// the client.
class CreateOrderTest : public HostTest {};

// Keys 3, 1, 2, 1 on records 1 to 4: ascending puts record 2 before record 4 for the two 1s, and
// descending reverses the whole sequence, record numbers included, so the unique descending order
// keeps record 4 and shows record 2 in braces after it.
TEST_F(CreateOrderTest, KeysSortByKeyThenRecordAndFoldInUniqueOrders) {
  struct Case {
    const char* what;
    Usual unique, descend;
    const char* keys;
  } cases[] = {
      {"ascending", Usual(false), Usual(false), "2:1 4:1 3:2 1:3"},
      {"descending", Usual(false), Usual(true), "1:3 3:2 4:1 2:1"},
      {"unique ascending", Usual(true), Usual(false), "2:1{4} 3:2 1:3"},
      {"unique descending", Usual(true), Usual(true), "1:3 3:2 4:1{2}"},
  };
  for (const Case& c : cases) {
    // A new table for each case keeps orders from earlier cases out of order 1.
    Table t = table(numbersStructure(), numbersRows({3, 1, 2, 1}));
    ASSERT_TRUE(createOrder(*t, "N", "N", c.unique, c.descend)) << c.what;
    EXPECT_EQ(describeKeys(*t, 1), c.keys) << c.what;
  }
}

// Record 2 holds false and sorts first.
TEST_F(CreateOrderTest, LogicKeysSortFalseFirst) {
  Table t = table(arr({field("L", "L", 1)}), arr({arr({Usual(true)}), arr({Usual(false)})}));
  ASSERT_TRUE(createOrder(*t, "L", "L"));
  EXPECT_EQ(describeKeys(*t, 1), "2:F 1:T");
}

// Only the first order created becomes current; the second is added but the current number stays
// 1.
TEST_F(CreateOrderTest, TheFirstOrderBecomesCurrentLaterOnesDoNot) {
  Table t = table(numbersStructure(), numbersRows({3, 1, 2}));
  ASSERT_TRUE(createOrder(*t, "first", "N"));
  EXPECT_EQ(Probe::orders(*t).currentNumber(), 1u);
  ASSERT_TRUE(createOrder(*t, "second", "S"));
  EXPECT_EQ(Probe::orders(*t).currentNumber(), 1u);
  EXPECT_EQ(Probe::orders(*t).count(), 2u);
  // The name is stored in upper case, while the key expression is kept as given.
  EXPECT_EQ(Probe::order(*t, 1).name, "FIRST");
  EXPECT_EQ(Probe::order(*t, 1).expression, "N");
}

TEST_F(CreateOrderTest, NamesAreUniqueButEmptyNamesMayRepeat) {
  Served s(numbersStructure(), numbersRows({1, 2}));
  ASSERT_TRUE(createOrder(*s.table, "Name", "N"));
  // Names are compared after trimming and ignoring case, so "  nAME " clashes with "Name" and is
  // refused with GenCode 1.
  EXPECT_FALSE(createOrder(*s.table, "  nAME ", "S"));
  EXPECT_EQ(s.lastError().GenCode, 1u);
  EXPECT_EQ(s.lastError().Description, "Invalid order.");
  EXPECT_EQ(s.lastError().Arg, "cOrderName");
  EXPECT_EQ(s.lastError().FuncSym.name(), "CREATEORDER");
  // Empty names never clash, so the two unnamed orders bring the count to 3.
  EXPECT_TRUE(createOrder(*s.table, "", "N"));
  EXPECT_TRUE(createOrder(*s.table, "", "S"));
  EXPECT_EQ(Probe::orders(*s.table).count(), 3u);
}

TEST_F(CreateOrderTest, RefusedDefinitionsAddNoOrder) {
  Served s(numbersStructure(), numbersRows({1, 2}));
  // Neither a key block nor a key text.
  EXPECT_FALSE(s.table->CreateOrder(Usual("X"), Usual(), Usual(), Usual(), Usual(), Usual()));
  EXPECT_EQ(s.lastError().GenCode, 1u);
  EXPECT_EQ(s.lastError().Description, "cKeyValue of cbKeyValue must be specified.");
  EXPECT_EQ(s.lastError().Arg, "cbExpr");
  // A key text the compiler rejects.
  EXPECT_FALSE(createOrder(*s.table, "Y", "N +"));
  // A compile error is reported with GenCode 7, and neither refused definition leaves an order
  // behind.
  EXPECT_EQ(s.lastError().GenCode, 7u);
  EXPECT_EQ(Probe::orders(*s.table).count(), 0u);
}

TEST_F(CreateOrderTest, AKeyTextReachesTheServerThroughItsParameter) {
  Table t = table(numbersStructure(), numbersRows({2, 1}));
  ASSERT_TRUE(createOrder(*t, "P", "Server:N * -1"));
  // With N at 2 on record 1 and 1 on record 2, the keys are -2 and -1, so record 1 sorts first.
  EXPECT_EQ(describeKeys(*t, 1), "1:-2 2:-1");
  // A block given as key works the same; the key text is kept as written.
  ASSERT_TRUE(t->CreateOrder(Usual("B"), Usual(), Usual("shown"), Usual(host::Compile("{|o| o:S}")),
                             Usual(), Usual()));
  // Here the keys come from the block, while the stored expression stays the text "shown".
  EXPECT_EQ(describeKeys(*t, 2), "2:A1 1:A2");
  EXPECT_EQ(Probe::order(*t, 2).expression, "shown");
}

TEST_F(CreateOrderTest, KeysOfOneSortableKindInCheckedModes) {
  // NIL, a mix of character and numeric keys, and an array key are each refused with GenCode 999
  // before any order is added.
  for (const char* expr : {"NIL", "IIF(N > 1, 'x', 1)", "{1}"}) {
    Served s(numbersStructure(), numbersRows({1, 2, 3}));
    EXPECT_FALSE(createOrder(*s.table, "K", expr)) << expr;
    EXPECT_EQ(s.lastError().GenCode, 999u) << expr;
    EXPECT_EQ(s.lastError().Description, "The data type which can't be sorted is found.");
    EXPECT_EQ(Probe::orders(*s.table).count(), 0u);
  }
  // Mode 0 does not test the kinds; mixing them fails where keys meet.
  Served s0(numbersStructure(), numbersRows({1, 2, 3}), Usual(0));
  EXPECT_FALSE(createOrder(*s0.table, "K", "IIF(N > 1, 'x', 1)"));
  EXPECT_EQ(s0.lastError().GenCode, 1u);
}

TEST_F(CreateOrderTest, ConditionsChooseTheRecords) {
  struct Case {
    const char* what;
    std::function<void(qv::qvMemTable&)> condition;
    const char* keys;
  } cases[] = {
      {"for block",
       [](qv::qvMemTable& t) {
         // SetOrderCondition takes fifteen positional arguments; the first is the FOR text, here
         // keeping even N.
         t.SetOrderCondition(Usual("N % 2 = 0"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                             {});
       },
       "2:2 4:4 6:6"},
      {"while block ends the build at the fifth record",
       [](qv::qvMemTable& t) {
         // The fourth argument is a WHILE block: the build stops at the first record where N is
         // not below 5.
         t.SetOrderCondition({}, {}, {}, Usual(host::Compile("{|o| o:N < 5}")), {}, {}, {}, {}, {},
                             {}, {}, {}, {}, {}, {});
       },
       "1:1 2:2 3:3 4:4"},
      {"one record",
       [](qv::qvMemTable& t) {
         // The ninth argument names a single record to take.
         t.SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, Usual(3), {}, {}, {}, {}, {}, {});
       },
       "3:3"},
      {"a record beyond the last",
       [](qv::qvMemTable& t) {
         // Record 9 is past the six rows, so the build succeeds with no keys.
         t.SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, Usual(9), {}, {}, {}, {}, {}, {});
       },
       ""},
      {"the rest from record 4",
       [](qv::qvMemTable& t) {
         // The tenth argument takes the rest of the table, starting from the current record.
         t.SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, {}, Usual(true), {}, {}, {}, {}, {});
         t.GoTo(Usual(4));
       },
       "4:4 5:5 6:6"},
      {"the rest from the end position",
       [](qv::qvMemTable& t) {
         t.SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, {}, Usual(true), {}, {}, {}, {}, {});
         // Record 7 is the end position of a six-row table, so the rest is empty.
         t.GoTo(Usual(7));
       },
       ""},
      {"custom orders start empty",
       [](qv::qvMemTable& t) {
         // The fourteenth argument marks the order as custom, and it is built with no keys.
         t.SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, Usual(true), {});
       },
       ""},
  };
  for (const Case& c : cases) {
    Table t = table(numbersStructure(), numbersRows({1, 2, 3, 4, 5, 6}));
    c.condition(*t);
    const uint32_t before = recNo(*t);
    ASSERT_TRUE(createOrder(*t, "C", "N")) << c.what;
    EXPECT_EQ(describeKeys(*t, 1), c.keys) << c.what;
    // Whatever the condition, the build puts back the record that was current before it.
    EXPECT_EQ(recNo(*t), before) << c.what;
  }
}

TEST_F(CreateOrderTest, TheEvaluationBlockRunsOverItsRangeAndCanStopTheBuild) {
  Served s(numbersStructure(), numbersRows({1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<uint32_t> seen;
  auto& t = *s.table;
  // The evaluation block records each record it is called on and answers false on record 6.
  const Usual progress(host::makeNativeBlock([&](std::span<const Usual>) -> Usual {
    seen.push_back(recNo(t));
    return Usual(recNo(t) != 6);
  }));
  // Step 2, start 3, next 4: records 3 to 7 that are multiples of 2.
  t.SetOrderCondition({}, {}, {}, {}, progress, Usual(2), Usual(3), Usual(4), {}, {}, {}, {}, {},
                      {}, {});
  t.GoTo(Usual(2));
  EXPECT_FALSE(createOrder(t, "E", "N"));
  // The block is called on records 4 and 6 only; its false answer on 6 fails the build with
  // GenCode 999, adds no order and restores record 2.
  EXPECT_EQ(seen, (std::vector<uint32_t>{4, 6}));
  EXPECT_EQ(s.lastError().GenCode, 999u);
  EXPECT_EQ(s.lastError().Description, "Invalid parameter");
  EXPECT_EQ(Probe::orders(t).count(), 0u);
  EXPECT_EQ(recNo(t), 2u);
}

TEST_F(CreateOrderTest, BuildingFromTheCurrentOrdersScope) {
  Table t = table(numbersStructure(), numbersRows({5, 1, 4, 2, 3}));
  ASSERT_TRUE(createOrder(*t, "N", "N"));
  // N holds 5, 1, 4, 2, 3, so a bottom scope of 3 keeps records 2, 4 and 5 (N 1, 2, 3).
  Probe::order(*t, 1).bottomScope = Usual(3);  // bottom scope only
  // The thirteenth argument builds from the current order's scope, in that order's sequence.
  t->SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, Usual(true), {}, {});
  ASSERT_TRUE(createOrder(*t, "LOW", "S"));
  EXPECT_EQ(describeKeys(*t, 2), "2:A1 4:A2 5:A3");
  // A descending current order visits the same range in its own order.
  t->SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
  // A later order does not become current, so SetOrder below is needed to make D the current one.
  ASSERT_TRUE(createOrder(*t, "D", "N", {}, Usual(true)));
  t->SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, Usual(true), {}, {});
  ASSERT_TRUE(t->SetOrder(Usual("D"), {}));
  Probe::order(*t, 3).topScope = Usual(2);
  Probe::order(*t, 3).bottomScope = Usual(4);
  std::vector<uint32_t> visited;
  const Usual key(host::makeNativeBlock([&](std::span<const Usual>) -> Usual {
    visited.push_back(recNo(*t));
    return Usual(1);
  }));
  ASSERT_TRUE(t->CreateOrder(Usual("V"), {}, {}, key, {}, {}));
  // N values 4, 3, 2 between the two scope bounds sit on records 3, 5, 4, and the new order's
  // build visits them in the descending order of D.
  EXPECT_EQ(visited, (std::vector<uint32_t>{3, 5, 4}));
}

TEST_F(CreateOrderTest, TheFirstOrderFixesTheDecimalSeparatorForTheOthers) {
  Table t = table(arr({field("P", "N", 6, 2)}), arr({arr({Usual::fromFloat(1.5, 6, 2)})}));
  host::SetDecimalSep(',');
  // The first build fixes ',' on the table, and later orders use it whatever the host setting is.
  ASSERT_TRUE(createOrder(*t, "A", "STR(P, 6, 2)"));
  EXPECT_EQ(Probe::decimalSep(*t), ',');
  host::SetDecimalSep('.');
  ASSERT_TRUE(createOrder(*t, "B", "STR(P, 6, 2)"));
  // Order B was built with the host set to '.' but still formats with ',', and the host setting
  // itself is left at '.'.
  EXPECT_EQ(describeKeys(*t, 2), "1:  1,50");
  EXPECT_EQ(host::SetDecimalSep(), '.');
  // A build that takes no record does not take the separator.
  Table empty = table(arr({field("P", "N", 6, 2)}), arr({}));
  host::SetDecimalSep(';');
  // With no record, the build takes no separator, and the table's stays '.' rather than the ';'
  // the host is set to.
  ASSERT_TRUE(createOrder(*empty, "A", "P"));
  EXPECT_EQ(Probe::decimalSep(*empty), '.');
}

TEST_F(CreateOrderTest, IntentToMoveCanRefuseTheBuild) {
  Served s(numbersStructure(), numbersRows({1}));
  // The client answers false to IntentToMove, so the build fails with that message and adds no
  // order.
  s.client->answerIntentToMove(Usual(false));
  EXPECT_FALSE(createOrder(*s.table, "N", "N"));
  EXPECT_EQ(s.lastError().Description, "IntentToMove returned false.");
  EXPECT_EQ(Probe::orders(*s.table).count(), 0u);
}

TEST_F(CreateOrderTest, NotifiesAWholeTableChange) {
  Served s(numbersStructure(), numbersRows({1}));
  s.client->clear();
  ASSERT_TRUE(createOrder(*s.table, "N", "N"));
  // A successful build sends code 2 and then code 10.
  EXPECT_EQ(s.client->codes(), (std::vector<int>{2, 10}));
}

}  // namespace
