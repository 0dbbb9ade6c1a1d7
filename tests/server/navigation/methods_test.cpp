// The public navigation methods: argument checks, the intent-to-move veto,
// the after-move notifications, BOF, EOF, RecNo and Refresh.
#include <gtest/gtest.h>

#include <vector>

#include "host/object/class_info.h"
#include "support/mem_table.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using NavigationMethodsTest = HostTest;

// A served table standing on record 3 with a clean notification record.
struct OnRecordThree : Served {
  // Goes to record 3 and clears the notifications, so each case sees only its own notifications.
  OnRecordThree() {
    table->GoTo(Usual(3));
    client->clear();
  }
};

// Every move announces itself with 2 and is followed by 5 after GoTop, 4 after GoBottom or 3
// otherwise; Refresh sends only 3. The last notification's description holds the skip count as
// passed, or NIL when none was given, in which case Skip moves one forward.
TEST_F(NavigationMethodsTest, EachMoveAsksThenTells) {
  struct Case {
    const char* method;
    std::vector<Usual> args;
    uint32_t recNo;
    std::vector<int> codes;
    Usual lastDescription;
  } cases[] = {
      {"GoTop", {}, 1, {2, 5}, Usual()},
      {"GoBottom", {}, 5, {2, 4}, Usual()},
      {"GoTo", {Usual(4)}, 4, {2, 3}, Usual()},
      {"GoTo", {Usual(2.5)}, 3, {2, 3}, Usual()},  // rounds half away from zero
      {"Skip", {Usual(-2)}, 1, {2, 3}, Usual(-2)},
      {"Skip", {}, 4, {2, 3}, Usual()},  // one forward; the count passed on as given
      {"Skip", {Usual(0)}, 3, {2, 3}, Usual(0)},
      {"Refresh", {}, 3, {3}, Usual()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    OnRecordThree s;
    std::vector<Usual> args = c.args;
    EXPECT_TRUE(host::Send(s.self(), Symbol(c.method), args).asLogic());
    EXPECT_EQ(recNo(*s.table), c.recNo);
    EXPECT_EQ(s.client->codes(), c.codes);
    const Usual& description = s.client->notifications().back().description;
    EXPECT_EQ(description.isNil(), c.lastDescription.isNil());
    if (!description.isNil()) {
      EXPECT_EQ(description.asLong(), c.lastDescription.asLong());
    }
  }
}

// When the client answers FALSE to the intent to move, only notification 2 is sent. The method
// answers FALSE, stays on record 3, and reports GenCode 999 under its own name.
TEST_F(NavigationMethodsTest, ARefusedMoveMovesNothing) {
  struct Case {
    const char* method;
    std::vector<Usual> args;
  } cases[] = {{"GoTop", {}}, {"GoBottom", {}}, {"GoTo", {Usual(1)}}, {"Skip", {Usual(1)}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    OnRecordThree s;
    s.client->answerIntentToMove(Usual(false));
    std::vector<Usual> args = c.args;
    EXPECT_FALSE(host::Send(s.self(), Symbol(c.method), args).asLogic());
    EXPECT_EQ(recNo(*s.table), 3u);
    EXPECT_EQ(s.client->codes(), (std::vector<int>{2}));
    EXPECT_EQ(s.lastError().FuncSym, Symbol(c.method));
    EXPECT_EQ(s.lastError().GenCode, 999u);
    EXPECT_EQ(s.lastError().Description, "IntentToMove returned false.");
  }
}

// Wrong argument types are refused with GenCode 1, the argument's name and a value of the same
// type, and no notification is sent because the client is never asked.
TEST_F(NavigationMethodsTest, BadArgumentsAreRefusedBeforeAsking) {
  struct Case {
    const char* method;
    Usual arg;
    const char* argName;
    uint32_t code;
  } cases[] = {
      {"GoTo", Usual("x"), "nRecordNumber", 1},
      {"GoTo", Usual(), "nRecordNumber", 1},
      {"Skip", Usual("x"), "nRecordCount", 1},
      {"Skip", Usual(true), "nRecordCount", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    OnRecordThree s;
    EXPECT_FALSE(host::Send(s.self(), c.method, c.arg).asLogic());
    EXPECT_TRUE(s.client->codes().empty());
    EXPECT_EQ(s.lastError().GenCode, c.code);
    EXPECT_EQ(s.lastError().Description, "Invalid parameter");
    EXPECT_EQ(s.lastError().Arg, c.argName);
    EXPECT_EQ(s.lastError().FuncSym, Symbol(c.method));
    EXPECT_EQ(host::ValType(s.lastError().ArgValue), host::ValType(c.arg));
  }
  // A count beyond 32 bits does not convert: the host's numeric error,
  // before anyone is asked.
  OnRecordThree s;
  EXPECT_FALSE(s.table->Skip(Usual(1e12)));
  EXPECT_EQ(s.lastError().GenCode, 4u);
  // A GoTo whose number is out of range reports under GOTO and leaves the position and the
  // notifications untouched.
  EXPECT_FALSE(s.table->GoTo(Usual(-1e12)));
  EXPECT_EQ(s.lastError().FuncSym, Symbol("GOTO"));
  EXPECT_EQ(recNo(*s.table), 3u);
  EXPECT_TRUE(s.client->codes().empty());
}

// GoTo 6, one past the five records, raises both BOF and EOF with RecNo 6. Skip(-1) from there
// reaches record 5 and lowers both flags.
TEST_F(NavigationMethodsTest, TheEndPositionShowsBothFlags) {
  OnRecordThree s;
  EXPECT_TRUE(s.table->GoTo(Usual(6)));
  EXPECT_TRUE(host::IVarGet(s.self(), Symbol("BOF")).asLogic());
  EXPECT_TRUE(host::IVarGet(s.self(), Symbol("EOF")).asLogic());
  EXPECT_EQ(host::IVarGet(s.self(), Symbol("RecNo")).asLong(), 6);
  EXPECT_TRUE(s.table->Skip(Usual(-1)));
  EXPECT_FALSE(s.table->Eof());
  EXPECT_FALSE(s.table->Bof());
  EXPECT_EQ(recNo(*s.table), 5u);
}

// The RecNo assign yields the assigned value whether the move succeeds, is vetoed (reported under
// GOTO) or is refused (nRecordNumber).
TEST_F(NavigationMethodsTest, AssigningRecNoGoesThereAndYieldsTheValue) {
  OnRecordThree s;
  EXPECT_EQ(host::IVarPut(s.self(), Symbol("RecNo"), Usual(4)).asLong(), 4);
  EXPECT_EQ(recNo(*s.table), 4u);
  EXPECT_EQ(s.client->codes(), (std::vector<int>{2, 3}));

  s.client->answerIntentToMove(Usual(false));
  EXPECT_EQ(host::IVarPut(s.self(), Symbol("RecNo"), Usual(1)).asLong(), 1);
  EXPECT_EQ(recNo(*s.table), 4u);
  EXPECT_EQ(s.lastError().FuncSym, Symbol("GOTO"));
  EXPECT_EQ(host::IVarPut(s.self(), Symbol("RecNo"), Usual("x")).asString(), "x");
  EXPECT_EQ(s.lastError().Arg, "nRecordNumber");
}

// A filter block that raises an error makes GoTop answer FALSE, report under __DBSGOTOP and set
// the error flag. Skip answers TRUE while reporting under __DBSSKIP. Both moves still send their
// notifications: 2, 5, 2, 3.
TEST_F(NavigationMethodsTest, TheEnginesOwnFailureShowsInTheResultOfAllButSkip) {
  OnRecordThree s;
  Probe::setFilterBlock(*s.table, Usual(host::makeNativeBlock([](std::span<const Usual>) -> Usual {
    host::raiseGeneric(host::GenCode::Failure, "filter failed");
  })));
  EXPECT_FALSE(s.table->GoTop());
  EXPECT_EQ(s.lastError().FuncSym, Symbol("__DBSGOTOP"));
  EXPECT_TRUE(Probe::errorFlag(*s.table));
  EXPECT_TRUE(s.table->Skip(Usual(1)));
  EXPECT_EQ(s.lastError().FuncSym, Symbol("__DBSSKIP"));
  EXPECT_EQ(s.client->codes(), (std::vector<int>{2, 5, 2, 3}));
}

}  // namespace
