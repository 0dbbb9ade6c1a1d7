// The pending order condition.
#include <gtest/gtest.h>

#include "host/expr/compiler.h"
#include "host/object/class_info.h"
#include "support/order_keys.h"
#include "support/raised.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Usual;
using namespace qvtest;

// Only the fixture setup of HostTest is used.
class OrderConditionTest : public HostTest {};

TEST_F(OrderConditionTest, ArgumentsOfTheWrongKindLeaveTheirFieldZero) {
  Table t = table(numbersStructure(), numbersRows({1}));
  // No block is given, so cbFor is compiled from the trimmed text. A number where a logic is
  // expected, a text where a block is expected, and a FLOAT where an integer is expected each
  // leave their field at its zero or nil value.
  ASSERT_TRUE(t->SetOrderCondition(Usual("  N > 0  "), {}, Usual(1), Usual("N"), Usual(2),
                                   Usual(2.0), Usual(3), Usual(4), Usual(5), Usual(true),
                                   Usual(true), {}, Usual("x"), Usual(true), Usual(false)));
  const qv::OrderCondition& c = *Probe::pendingCondition(*t);
  EXPECT_EQ(c.abForText, "N > 0");
  EXPECT_TRUE(c.cbFor.isCodeBlock());
  EXPECT_FALSE(c.lAll);            // not a LOGIC
  EXPECT_TRUE(c.cbWhile.isNil());  // a text is not compiled
  EXPECT_TRUE(c.cbEval.isNil());
  EXPECT_EQ(c.nStep, 0);  // a FLOAT, even 2.0
  EXPECT_EQ(c.nStart, 3);
  EXPECT_EQ(c.nNext, 4);
  EXPECT_EQ(c.nRecord, 5);
  EXPECT_TRUE(c.lRest);
  EXPECT_TRUE(c.lDescend);
  EXPECT_FALSE(c.lCurrent);
  EXPECT_TRUE(c.lCustom);
  EXPECT_TRUE(c.lConstTrue);
}

TEST_F(OrderConditionTest, TheForBlockComesFromTheBlockTheTextOrTheConditionText) {
  Table t = table(numbersStructure(), numbersRows({1, 2, 3}));
  // A symbol's name is the text and the block.
  t->SetOrderCondition(Usual(host::Symbol("N")), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                       {});
  // The symbol's name "N" becomes the kept text, and also the for block.
  EXPECT_EQ(Probe::pendingCondition(*t)->abForText, "N");
  // A text as the block argument: compiled, while the kept text is cFor's.
  t->SetOrderCondition({}, Usual(" N > 1 "), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
  // A text in the block position is compiled into cbFor. abForText comes only from the first
  // argument, which is empty here.
  EXPECT_EQ(Probe::pendingCondition(*t)->abForText, "");
  ASSERT_TRUE(createOrder(*t, "F", "N"));
  // Only records whose N exceeds 1 enter the order, so its keys are those of records 2 and 3.
  EXPECT_EQ(describeKeys(*t, 1), "2:2 3:3");
  // Each call replaces the whole condition; orders keep their own copy.
  ASSERT_TRUE(t->SetOrderCondition({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
  EXPECT_TRUE(Probe::pendingCondition(*t)->cbFor.isNil());
  EXPECT_TRUE(Probe::order(*t, 1).condition.cbFor.isCodeBlock());
}

TEST_F(OrderConditionTest, ALongConditionTextIsKeptToItsFirst255Characters) {
  Table t = table(numbersStructure(), numbersRows({1}));
  std::string text = "N > 0";
  while (text.size() < 300) text += " .AND. N > 0";
  ASSERT_TRUE(
      t->SetOrderCondition(Usual(text), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
  // The cut falls at exactly 255 characters, wherever that lands in the text.
  EXPECT_EQ(Probe::pendingCondition(*t)->abForText, text.substr(0, 255));
}

TEST_F(OrderConditionTest, ARejectedTextLeavesThePendingConditionAsItWas) {
  Served s(numbersStructure(), numbersRows({1}));
  auto& t = *s.table;
  t.SetOrderCondition(Usual("N > 0"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
  // "N >" does not compile. The call answers false and reports GenCode 7 under SETORDERCONDITION.
  EXPECT_FALSE(
      t.SetOrderCondition(Usual("N >"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
  EXPECT_EQ(s.lastError().GenCode, 7u);
  EXPECT_EQ(s.lastError().FuncSym.name(), "SETORDERCONDITION");
  // The rejected call changed nothing; the earlier condition is still pending.
  EXPECT_EQ(Probe::pendingCondition(t)->abForText, "N > 0");
}

TEST_F(OrderConditionTest, ReachableByNameWithFifteenArguments) {
  Table t = table(numbersStructure(), numbersRows({1, 2}));
  // Default-constructed Usual values are nil, so only the tenth argument, lRest, is given.
  host::Usual args[15];
  args[9] = Usual(true);
  EXPECT_TRUE(host::Send(t.self(), host::Symbol("SetOrderCondition"), args).asLogic());
  EXPECT_TRUE(Probe::pendingCondition(*t)->lRest);
  host::Usual tooMany[16];
  // A sixteenth argument is refused with a raised error.
  EXPECT_NE(raisedCode([&] { host::Send(t.self(), host::Symbol("SetOrderCondition"), tooMany); }),
            0u);
}

}  // namespace
