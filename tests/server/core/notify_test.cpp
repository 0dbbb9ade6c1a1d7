// Notify: who hears each code, in what order, and suspension.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/object/class_info.h"
#include "host/value/convert.h"
#include "support/mem_table.h"
#include "support/raised.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using NotifyTest = HostTest;

// One shared log of everything the clients and the child are told, as
// "client 3 desc" or "child flush"; "-" stands for NIL.
std::vector<std::string> gLog;

// Formats one log line as "who code desc", with "-" in place of a NIL description.
std::string entry(std::string_view who, const Usual& code, const Usual& desc) {
  return std::string(who) + " " + host::toText(code) + " " +
         (desc.isNil() ? "-" : host::toText(desc));
}

// A child server as the master sees it: Notify, __NotifyBufferFlush and
// __ClearChildRelation, each logged.
class Child : public host::Object {
 public:
  // The function-local static registers the class once, on the first call. Each method appends to
  // gLog, so a test can read back the order in which the master reached the child.
  static const host::ClassInfo& Class() {
    static host::ClassInfo& c =
        host::RegisterClass("NotifyTestChild", nullptr)
            .method("Notify", 2,
                    [](host::Object& o, host::CallArgs& a) {
                      gLog.push_back(entry("child", a[0], a[1]));
                      // Only code 2 returns intentAnswer, which lets a test make the child refuse.
                      // Every other code answers TRUE.
                      const bool two = a[0].isNumeric() && a[0].asDouble() == 2;
                      return two ? static_cast<Child&>(o).intentAnswer : Usual(true);
                    })
            .method("__NotifyBufferFlush", 0,
                    [](host::Object&, host::CallArgs&) {
                      gLog.push_back("child flush");
                      return Usual();
                    })
            .method("__ClearChildRelation", 1, [](host::Object&, host::CallArgs& a) {
              // Logs the class name of the argument. The code-25 test expects it to be the served
              // table's class.
              gLog.push_back("child drops " + std::string(host::ClassName(a[0]).name()));
              return Usual();
            });
    return c;
  }
  Child() : Object(Class()) {}
  Usual intentAnswer{true};
};

// A table with one logging client and one child.
struct Master {
  // gLog is global, so each Master clears it first. Building a Master wipes whatever an earlier
  // one logged, which is why every case makes its own.
  Master() {
    gLog.clear();
    client().onNotify([](const RecordingClient::Notification& n) {
      gLog.push_back(entry("client", n.code, n.description));
    });
    // The child is attached directly through the relations, not by a registration call, so it is
    // told only what the table passes to its children.
    Probe::relations(*served.table).addChild(Usual(child), "");
  }
  RecordingClient& client() { return *served.client; }

  Served served;
  host::Ref<Child> child = host::makeRef<Child>();
};

// Each case lists exactly what the listeners hear, in order. Codes -1, 0 and 1 reach only the
// client, with their description. Code 2 reaches the client and then the child, both without a
// description. Codes 3 and 10 first send the child code 20 and then tell the client. Code 20 tells
// the client 10 and then sends the child 20 with description 0. Code 11 reaches the client and
// then the child, its description dropped.
TEST_F(NotifyTest, EachCodeReachesItsListeners) {
  struct Case {
    int code;
    Usual description;
    std::vector<std::string> want;
  } cases[] = {
      {-1, Usual(Symbol("NAME")), {"client -1 NAME"}},
      {0, Usual(), {"client 0 -"}},
      {1, Usual(Symbol("COMMIT")), {"client 1 COMMIT"}},
      {2, Usual("ignored"), {"client 2 -", "child 2 -"}},
      {3, Usual(7), {"child 20 -", "client 3 7"}},
      {10, Usual(), {"child 20 -", "client 10 -"}},
      {20, Usual(), {"client 10 -", "child 20 0"}},
      {11, Usual("dropped"), {"client 11 -", "child 11 -"}},
  };
  for (const Case& c : cases) {
    Master m;
    const Usual answer = host::Send(m.served.self(), "Notify", c.code, c.description);
    // Notify answers TRUE in every case here, since no listener refuses.
    EXPECT_TRUE(answer.asLogic());
    EXPECT_EQ(gLog, c.want) << "code " << c.code;
  }
}

// While suspended, none of these codes reaches either listener. Code 2 does not even ask a client
// that is set to refuse: it answers TRUE, and the only call made is the child's
// __NotifyBufferFlush.
TEST_F(NotifyTest, WhileSuspendedOnlyTheChildrenAreFlushed) {
  for (int code : {-1, 0, 1, 3, 10, 11, 20}) {
    Master m;
    m.served.table->SuspendNotification();
    m.served.table->Notify(Usual(code), Usual());
    EXPECT_TRUE(gLog.empty()) << "code " << code;
  }
  Master m;
  m.served.table->SuspendNotification();
  m.client().answerIntentToMove(Usual(false));
  EXPECT_TRUE(m.served.table->Notify(Usual(2), Usual()).asLogic());
  EXPECT_EQ(gLog, (std::vector<std::string>{"child flush"}));
}

// Code 2 asks the listeners in turn: the first client, the second, then the child. The first FALSE
// stops the asking and becomes the answer. In the last row both clients answer TRUE or 1, which
// are not refusals, and the child refuses, so three entries are logged and the result is FALSE.
TEST_F(NotifyTest, TheFirstRefusalEndsTheQuestion) {
  struct Case {
    Usual firstClient, secondClient, child;
    bool want;
    size_t asked;  // entries in the log
  } cases[] = {
      {Usual(false), Usual(true), Usual(true), false, 1},
      {Usual(), Usual(true), Usual(true), true, 3},  // NIL counts as TRUE
      {Usual(true), Usual(false), Usual(true), false, 2},
      {Usual(true), Usual(1), Usual(false), false, 3},
  };
  for (const Case& c : cases) {
    Master m;
    auto second = RecordingClient::make();
    second->registerWith(m.served.self());
    second->onNotify([](const RecordingClient::Notification& n) {
      gLog.push_back(entry("second", n.code, n.description));
    });
    m.client().answerIntentToMove(c.firstClient);
    second->answerIntentToMove(c.secondClient);
    m.child->intentAnswer = c.child;
    EXPECT_EQ(m.served.table->Notify(Usual(2), Usual()).asLogic(), c.want);
    EXPECT_EQ(gLog.size(), c.asked);
  }
}

// SuspendNotification and ResetNotification each return the new depth. A suspend adds one and a
// reset takes one off, but a reset at zero stays at zero.
TEST_F(NotifyTest, SuspensionNestsAndNeverGoesBelowZero) {
  Served s;
  EXPECT_EQ(host::Send(s.self(), "SuspendNotification").asLong(), 1);
  EXPECT_EQ(host::Send(s.self(), "SuspendNotification").asLong(), 2);
  EXPECT_EQ(host::Send(s.self(), "ResetNotification").asLong(), 1);
  EXPECT_EQ(host::Send(s.self(), "ResetNotification").asLong(), 0);
  EXPECT_EQ(host::Send(s.self(), "ResetNotification").asLong(), 0);
}

// After INT16_MAX suspends the counter is at its ceiling. One more suspend still reports
// INT16_MAX, and a single resume then takes it to INT16_MAX - 1.
TEST_F(NotifyTest, TheSuspensionCounterSaturatesInsteadOfWrapping) {
  qv::core::Suspension counter;
  for (int i = 0; i < INT16_MAX; ++i) counter.suspend();
  EXPECT_EQ(counter.suspend(), INT16_MAX);
  EXPECT_EQ(counter.resume(), INT16_MAX - 1);
  EXPECT_FALSE(counter.active());
}

// Makes the table a selective child of a second Child and then sends code 25 while suspended. The
// master is told to drop the relation, which the log records with the table's class name. The
// table stops being selective, returns to the Within state and forgets its master, so suspension
// does not hold this code back.
TEST_F(NotifyTest, CodeTwentyFiveDropsTheSelectionEvenWhileSuspended) {
  Master m;
  auto master = host::makeRef<Child>();
  qv::relations::Relations& relations = Probe::relations(*m.served.table);
  relations.becomeSelectiveChildOf(Usual(master));
  relations.setSelectionState(qv::relations::SelectionState::Empty);
  m.served.table->SuspendNotification();
  m.served.table->Notify(Usual(25), Usual());
  EXPECT_EQ(gLog, (std::vector<std::string>{"child drops QVMEMTABLE"}));
  EXPECT_FALSE(relations.selective());
  EXPECT_EQ(relations.selectionState(), qv::relations::SelectionState::Within);
  EXPECT_EQ(relations.master().asObject(), nullptr);
}

// The code is checked before anyone is told: a text raises code 1 and the client hears nothing.
TEST_F(NotifyTest, ACodeMustBeANumber) {
  Served s;
  EXPECT_EQ(raisedCode([&] { s.table->Notify(Usual("3"), Usual()); }), 1u);
  EXPECT_EQ(s.client->codes(), (std::vector<int>{}));
  // __NotifyBufferFlush can also be sent by name to the table itself; only that the send goes
  // through is checked.
  host::Send(s.self(), "__NotifyBufferFlush");  // reachable, and does nothing
}

}  // namespace
