// Order information: designating an order, the answers of each kind, the
// kinds that change an order, and the wrappers' reports.
#include <gtest/gtest.h>

#include "host/object/class_info.h"
#include "host/value/compare.h"
#include "host/value/settings.h"
#include "support/nav_fixture.h"
#include "support/server_probe.h"

namespace {

using host::Symbol;
using host::Usual;

// Uses NavTest's serve, makeOrder, expectReport, table, client and self.
class OrderInfoTest : public qvtest::NavTest {
 protected:
  // __DBOrderInfo itself: its result, and the answer in `value`.
  bool ask(uint32_t kind, const Usual& uOrder, Usual& value) {
    // The second argument is always an empty string here.
    return table->DBOrderInfo(kind, Usual(""), uOrder, value);
  }
  // `value` carries an input for kinds that change something, such as renaming, selecting, the
  // custom flag or adding a key.
  Usual answer(uint32_t kind, const Usual& uOrder = {}, Usual value = {}) {
    EXPECT_TRUE(ask(kind, uOrder, value)) << "kind " << kind;
    return value;
  }
  // Serves "AB", "CD" with order FIRST (current, over K, text "K") and
  // order SECOND (descending, unique).
  void serveTwoOrders() {
    // One C 2,0 field holding "AB" and "CD".
    serve("C", 2, 0, {Usual("AB"), Usual("CD")});
    ASSERT_TRUE(
        table->CreateOrder(Usual("first"), Usual(), Usual("  K  "), keyBlock(), Usual(), Usual()));
    ASSERT_TRUE(makeOrder("SECOND", true, true));
  }
};

TEST_F(OrderInfoTest, WithoutOrders) {
  serve("C", 2, 0, {Usual("AB")});
  EXPECT_EQ(answer(6).asInteger(), 0);
  EXPECT_EQ(answer(44).asInteger(), 0);
  EXPECT_EQ(answer(4).asInteger(), 1);
  EXPECT_EQ(table->INDEXORD(), 0);
  Usual value("x");
  // Kind 2 fails with no order to designate. It clears `value` to nil and reports an invalid
  // uOrder.
  EXPECT_FALSE(ask(2, Usual(), value));
  EXPECT_TRUE(value.isNil());
  expectReport("__ORDERINFO", 1, "Invalid parameter", "uOrder");
  // The wrapper adds its own report.
  EXPECT_EQ(table->INDEXKEY(Usual()).asString(), "");
  expectReport("INDEXKEY", 0, "Failure");
}

TEST_F(OrderInfoTest, Designations) {
  serveTwoOrders();
  struct Case {
    Usual uOrder;
    const char* name;  // nullptr: the order error
  };
  // Nil, "" and 0 name the current order. Names are trimmed and case-insensitive. For numbers, 1.5
  // rounds to 2, -0.4 to 0 (current), and 2.5 to 3, which is out of range. Logic and symbol values
  // are no designation at all.
  const Case cases[] = {{Usual(), "FIRST"},
                        {Usual(""), "FIRST"},
                        {Usual(0), "FIRST"},
                        {Usual("  second "), "SECOND"},
                        {Usual(2), "SECOND"},
                        // Numbers convert half away from zero, as whole numbers do.
                        {Usual(1.5), "SECOND"},
                        {Usual(-0.4), "FIRST"},
                        {Usual(2.5), nullptr},
                        {Usual(3), nullptr},
                        {Usual(-1), nullptr},
                        {Usual("NOPE"), nullptr},
                        {Usual(true), nullptr},
                        {Usual(Symbol("FIRST")), nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(host::ValType(c.uOrder));
    Usual value;
    if (c.name) {
      EXPECT_TRUE(ask(5, c.uOrder, value));
      EXPECT_EQ(value.asString(), c.name);
    } else {
      EXPECT_FALSE(ask(5, c.uOrder, value));
      expectReport("__ORDERINFO", 1, "Invalid parameter", "uOrder");
    }
  }
  // Kind 6 answers the number a designation names, 0 for an unknown name.
  EXPECT_EQ(answer(6, Usual("second")).asInteger(), 2);
  EXPECT_EQ(answer(6, Usual("nope")).asInteger(), 0);
  // The wrappers trim names and take "" as the current order.
  EXPECT_EQ(table->OrderInfo(Usual(6), Usual(), Usual(" second "), Usual()).asInteger(), 2);
  // An all-blank name means the current order, whose kept text is the trimmed "K".
  EXPECT_EQ(table->INDEXKEY(Usual("   ")).asString(), "K");
  EXPECT_EQ(table->INDEXORD(), 1);
  // OrderKeyNo answers 0 for an unknown name and adds its own Failure report.
  EXPECT_EQ(table->OrderKeyNo(Usual("nope"), Usual()).asInteger(), 0);
  expectReport("ORDERKEYNO", 0, "Failure");
}

TEST_F(OrderInfoTest, FixedAndDescriptiveAnswers) {
  serve("C", 2, 0, {Usual("AB"), Usual("CD")});
  // A native for block that always answers TRUE, given together with a text. Kind 1 answers the
  // trimmed text, and kind 1001 answers this very block.
  const Usual forBlock(host::makeNativeBlock([](std::span<const Usual>) { return Usual(true); }));
  ASSERT_TRUE(table->SetOrderCondition(Usual(" K > 'A' "), forBlock, {}, {}, {}, {}, {}, {}, {}, {},
                                       {}, {}, {}, {}, {}));
  ASSERT_TRUE(makeOrder("BYK", true, true));
  struct Case {
    uint32_t kind;
    Usual expected;
  };
  // ExactEqual compares type as well as value, so 0 and FALSE are not interchangeable. Kind 999 is
  // unknown: ask still succeeds, and the answer is nil.
  const Case cases[] = {
      {1, Usual("K > 'A'")}, {2, Usual("")},    {7, Usual("")},    {8, Usual("")},
      {20, Usual("")},       {22, Usual(true)}, {23, Usual(true)}, {29, Usual(false)},
      {35, Usual(0)},        {43, Usual(true)}, {44, Usual(1)},    {48, Usual(2)},
      {999, Usual()},
  };
  for (const Case& c : cases) {
    const Usual got = answer(c.kind);
    EXPECT_TRUE(host::ExactEqual(got, c.expected)) << "kind " << c.kind;
  }
  EXPECT_TRUE(answer(21).isPtr());
  // Kind 27 answers the order's own key block, the same object rather than a copy.
  EXPECT_EQ(answer(27).identity(), Probe::order(*table, 1).keyBlock.identity());
  EXPECT_EQ(answer(1001).identity(), forBlock.identity());
}

TEST_F(OrderInfoTest, TheCurrentKey) {
  serve("C", 2, 0, {Usual("AB"), Usual("CD")});
  ASSERT_TRUE(makeOrder("BYK"));
  table->GoTo(Usual(2));
  // On record 2 ("CD"): kind 3 answers key position 2, kind 24 the key's type "C", and kind 25 its
  // width 2.
  EXPECT_EQ(answer(3).asInteger(), 2);
  EXPECT_EQ(answer(24).asString(), "C");
  EXPECT_EQ(answer(25).asInteger(), 2);
  EXPECT_EQ(table->OrderKeyVal().asString(), "CD");
  Usual value;
  // Kind 28 fails for a string key, but sets `value` to 0 and files no client error.
  EXPECT_FALSE(ask(28, Usual(), value));  // not a number
  EXPECT_EQ(value.asInteger(), 0);
  EXPECT_TRUE(client->errors().empty());

  // At the end position: no key position (no failure), no key element.
  table->GoTo(Usual(0));
  // At position 0, kind 3 answers 0 and succeeds. Kinds 24 and 25 fail, and kind 24 leaves "U" in
  // `value`.
  EXPECT_EQ(answer(3).asInteger(), 0);
  EXPECT_FALSE(ask(24, Usual(), value));
  EXPECT_EQ(value.asString(), "U");
  EXPECT_FALSE(ask(25, Usual(), value));
  EXPECT_TRUE(table->OrderKeyVal().isNil());
  expectReport("ORDERKEYVAL", 0, "Failure");
}

TEST_F(OrderInfoTest, NumericKeysAsText) {
  // An N 8,2 field holding 12.5.
  serve("N", 8, 2, {Usual::fromFloat(12.5, 8, 2)});
  ASSERT_TRUE(makeOrder("BYK"));
  table->GoTop();
  EXPECT_EQ(answer(25).asInteger(), 8);  // "   12.50"
  // Position 6 is where the separator sits in "   12.50". Setting ',' as the decimal separator
  // does not change it.
  EXPECT_EQ(answer(28).asInteger(), 6);  // where the separator stands, not the decimals
  host::SetDecimalSep(',');
  EXPECT_EQ(answer(28).asInteger(), 6);
}

TEST_F(OrderInfoTest, ARecordTheOrderExcludesHasNoKeyPosition) {
  serve("C", 2, 0, {Usual("AB"), Usual("CD")});
  const Usual notFirst(host::makeNativeBlock([](std::span<const Usual> args) {
    // The block receives the server and excludes record 1 from the order.
    return Usual(qvtest::recNo(*static_cast<qv::qvMemTable*>(args[0].asObject())) != 1);
  }));
  ASSERT_TRUE(table->SetOrderCondition(Usual(), notFirst, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                       {}, {}, {}));
  ASSERT_TRUE(makeOrder("BYK"));
  table->GoTo(Usual(1));
  EXPECT_EQ(answer(3).asInteger(), 0);
  // OrderKeyVal still computes record 1's key from the key block, though the record is outside the
  // order.
  EXPECT_EQ(table->OrderKeyVal().asString(), "AB");  // computed afresh all the same
  Usual value;
  EXPECT_FALSE(ask(24, Usual(), value));
}

TEST_F(OrderInfoTest, RenamingAndTheCustomFlag) {
  serveTwoOrders();
  // Kind 5 with a text renames the order: " x " becomes "X". A name taken by another order, or a
  // non-text value, leaves the name as it was.
  EXPECT_EQ(answer(5, Usual(1), Usual(" x ")).asString(), "X");
  EXPECT_EQ(answer(5, Usual(1), Usual("second")).asString(), "X");  // taken: unchanged
  EXPECT_EQ(answer(5, Usual(1), Usual(7)).asString(), "X");
  // Kind 6 with a name also makes that order current.
  EXPECT_EQ(answer(6, Usual(), Usual("second")).asInteger(), 2);  // selects
  EXPECT_EQ(Probe::orders(*table).currentNumber(), 2u);

  // Pins kind 45's answers with and without a value. Once set, the flag stays on through later
  // calls with TRUE, FALSE or a text.
  EXPECT_FALSE(answer(45).asLogic());
  EXPECT_TRUE(answer(45, Usual(), Usual(true)).asLogic());
  EXPECT_TRUE(answer(45).asLogic());
  EXPECT_FALSE(answer(45, Usual(), Usual(true)).asLogic());
  EXPECT_FALSE(answer(45, Usual(), Usual(false)).asLogic());
  EXPECT_TRUE(answer(45, Usual(), Usual("yes")).isNil());
  EXPECT_TRUE(answer(45).asLogic());  // never made normal again
}

TEST_F(OrderInfoTest, CustomKeysAreAddedAndRemovedOnRequest) {
  serve("C", 2, 0, {Usual("AB"), Usual("CD")});
  ASSERT_TRUE(makeOrder("BYK"));
  table->GoTo(Usual(2));
  // Kinds 36 and 37 refuse to touch an order that is not custom, and it keeps both keys.
  EXPECT_FALSE(answer(36).asLogic());  // not custom
  EXPECT_FALSE(answer(37).asLogic());
  EXPECT_EQ(Probe::order(*table, 1).keyCount(), 2u);

  // The fourteenth argument makes the next order custom, so it starts with no keys.
  ASSERT_TRUE(table->SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                       Usual(true), {}));
  ASSERT_TRUE(makeOrder("CUSTOM"));
  EXPECT_EQ(Probe::order(*table, 2).keyCount(), 0u);
  const Usual block(host::makeNativeBlock([](std::span<const Usual>) { return Usual("ZZ"); }));
  // Adding a key through a block puts record 2 at key position 1. Kind 37 removes it again, so the
  // count returns to 0.
  EXPECT_TRUE(answer(36, Usual("custom"), block).asLogic());
  EXPECT_EQ(answer(3, Usual("custom")).asInteger(), 1);
  EXPECT_TRUE(answer(37, Usual("custom")).asLogic());
  EXPECT_EQ(Probe::order(*table, 2).keyCount(), 0u);
  table->GoTo(Usual(0));
  // At the end position there is no current record to remove.
  EXPECT_FALSE(answer(37, Usual("custom")).asLogic());  // no record to remove
}

TEST_F(OrderInfoTest, KindErrors) {
  serve("C", 2, 0, {Usual("AB")});
  ASSERT_TRUE(makeOrder("BYK"));
  // The OrderInfo wrapper refuses a text kind and a negative kind: it answers nil and reports
  // kOrderInfoType. A FLOAT 2.0 sent by name is accepted and answers "".
  EXPECT_TRUE(table->OrderInfo(Usual("2"), Usual(), Usual(), Usual()).isNil());
  expectReport("ORDERINFO", 1, "Invalid parameter", "kOrderInfoType");
  EXPECT_TRUE(table->OrderInfo(Usual(-2), Usual(), Usual(), Usual()).isNil());
  expectReport("ORDERINFO", 1, "Invalid parameter", "kOrderInfoType");
  EXPECT_EQ(host::Send(self(), "OrderInfo", Usual(2.0), Usual(), Usual(), Usual()).asString(), "");
}

TEST_F(OrderInfoTest, ReachableByNameWithTheirArgumentCounts) {
  serveTwoOrders();
  table->GoTo(Usual(2));
  struct Case {
    const char* name;
    std::vector<Usual> args;
  };
  // Each method name with exactly the arguments it accepts.
  const std::vector<Case> cases = {
      {"Seek", {Usual("AB"), Usual(false), Usual(false)}},
      {"__DBSSeek", {Usual("AB"), Usual(false), Usual(false)}},
      {"__DBOrderInfo", {Usual(3), Usual(""), Usual(), Usual()}},
      {"OrderInfo", {Usual(3), Usual(), Usual(), Usual()}},
      {"INDEXKEY", {Usual()}},
      {"INDEXORD", {}},
      {"OrderKeyNo", {Usual(), Usual()}},
      {"OrderKeyCount", {Usual(), Usual()}},
      {"OrderScope", {Usual(0), Usual()}},
      {"ClearOrderScope", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Usual> args = c.args;
    EXPECT_NO_THROW(host::Send(self(), Symbol(c.name), std::span<Usual>(args)));
    // One extra nil argument must raise with GenCode 1.
    args.emplace_back();  // one argument too many is refused
    try {
      host::Send(self(), Symbol(c.name), std::span<Usual>(args));
      ADD_FAILURE() << "accepted too many arguments";
    } catch (const host::RaisedError& e) {
      EXPECT_EQ(e.error()->GenCode, 1u);
    }
  }
  // Read as instance variables, OrderKeyNo and OrderKeyVal give key number 1 and "AB" after the
  // calls above, which began on record 2.
  EXPECT_EQ(host::IVarGet(self(), Symbol("OrderKeyNo")).asInteger(), 1);
  EXPECT_EQ(host::IVarGet(self(), Symbol("OrderKeyVal")).asString(), "AB");
  EXPECT_TRUE(client->errors().empty());
}

}  // namespace
