/*
 * Tests the base DataServer protocol by sending messages by name, the same way scripts reach a
 * server. They cover the client list (registration, removal, notification order and removal during
 * notification), the IntentToMove short-circuit, FieldPos resolution, field access through unknown
 * instance-variable names, and serial numbering. The helpers newServer and clientsOf create a
 * server through the class registry and read its client list back through the __Clients access.
 * Each test builds its own servers and clients, so no state carries over between tests.
 */
#include "host/framework/data_server.h"

#include <gtest/gtest.h>

#include <set>

#include "host/error/error.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "support/raised.h"
#include "support/recording_client.h"
#include "support/settings_fixture.h"
#include "test_server.h"

namespace {

using namespace host;
using qvtest::raisedCode;
using qvtest::RecordingClient;
using qvtest::TwoFieldServer;
using DataServerTest = qvtest::HostTest;

// Creates a plain DataServer through CreateInstance by class symbol, so these tests use the same
// creation path as script code.
Usual newServer() {
  return CreateInstance(Symbol("DataServer"));
}

// Reads the __Clients access and collects the object pointers in list order, so tests can compare
// against the RecordingClient instances by identity.
std::vector<const Object*> clientsOf(const Usual& server) {
  std::vector<const Object*> out;
  Usual list = IVarGet(server, Symbol("__Clients"));
  for (const Usual& c : list.asArray()) out.push_back(c.asObject());
  return out;
}

// A second registration of the same client still answers true but adds no entry, so the count
// stays at 2. UnRegisterClient answers true only when it removes something; a repeat or NIL
// answers false.
TEST_F(DataServerTest, ClientsAreKeptInRegistrationOrderOnce) {
  Usual server = newServer();
  auto a = RecordingClient::make();
  auto b = RecordingClient::make(RecordingClient::ErrorMethod::Absent);
  EXPECT_TRUE(a->registerWith(server).asLogic());
  EXPECT_TRUE(b->registerWith(server).asLogic());
  EXPECT_TRUE(a->registerWith(server).asLogic());  // already there: not added again
  EXPECT_EQ(clientsOf(server), (std::vector<const Object*>{a.get(), b.get()}));
  auto& ds = static_cast<DataServer&>(*server.asObject());
  EXPECT_EQ(ds.nClientCount, 2u);

  EXPECT_TRUE(Send(server, "UnRegisterClient", a->self()).asLogic());
  EXPECT_FALSE(Send(server, "UnRegisterClient", a->self()).asLogic());
  EXPECT_FALSE(Send(server, "UnRegisterClient", Usual()).asLogic());
  EXPECT_EQ(clientsOf(server), (std::vector<const Object*>{b.get()}));
  EXPECT_EQ(ds.nClientCount, 1u);
}

// NIL, a number, a null object and an Error, which has no Notify, each raise code 1 instead of
// being stored.
TEST_F(DataServerTest, RegisterClientRefusesWhatCannotBeNotified) {
  Usual server = newServer();
  auto errorOnly = makeRef<Error>();  // an object without Notify
  const Usual notClients[] = {Usual(), Usual(3), Usual::nullObject(), Usual(errorOnly)};
  for (const Usual& c : notClients) {
    EXPECT_EQ(raisedCode([&] { Send(server, "RegisterClient", c); }), 1u) << ValType(c);
  }
  // A DataServer has Notify, so it can be a client of another server.
  EXPECT_TRUE(Send(server, "RegisterClient", newServer()).asLogic());
}

// The symbol argument arrives uppercased ("x" becomes X), and the code reaches each client
// unchanged.
TEST_F(DataServerTest, NotifyReachesEveryClientInOrderWithBothArguments) {
  Usual server = newServer();
  std::vector<std::string> order;
  auto a = RecordingClient::make();
  auto b = RecordingClient::make();
  a->onNotify([&](const auto&) { order.push_back("a"); });
  b->onNotify([&](const auto&) { order.push_back("b"); });
  a->registerWith(server);
  b->registerWith(server);
  EXPECT_TRUE(Send(server, "Notify", 7, Symbol("x")).asLogic());
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(b->notifications().size(), 1u);
  EXPECT_EQ(b->codes(), std::vector<int>{7});
  EXPECT_EQ(b->notifications()[0].description.asSymbol(), Symbol("X"));
}

// With notification code 2, only a logical false from the first client stops the round and makes
// Notify answer false. NIL or a string ("no") lets the second client be asked, and Notify answers
// true.
TEST_F(DataServerTest, IntentToMoveStopsAtTheFirstFalse) {
  struct Case {
    Usual firstAnswer;
    bool result;
    size_t secondAsked;
  } cases[] = {{Usual(false), false, 0}, {Usual(), true, 1}, {Usual("no"), true, 1}};
  for (const Case& c : cases) {
    Usual server = newServer();
    auto first = RecordingClient::make();
    auto second = RecordingClient::make();
    first->answerIntentToMove(c.firstAnswer);
    first->registerWith(server);
    second->registerWith(server);
    EXPECT_EQ(Send(server, "Notify", 2, Usual()).asLogic(), c.result) << ValType(c.firstAnswer);
    EXPECT_EQ(second->notifications().size(), c.secondAsked);
  }
}

// Removing clients during a Notify round must not upset the iteration: b, removed before its turn,
// is skipped, and c, after it, is still reached.
TEST_F(DataServerTest, ClientsMayUnregisterWhileBeingNotified) {
  Usual server = newServer();
  auto a = RecordingClient::make();
  auto b = RecordingClient::make();
  auto c = RecordingClient::make();
  // a drops itself and b; c is still told, b is not.
  a->onNotify([&](const auto&) {
    Send(server, "UnRegisterClient", a->self());
    Send(server, "UnRegisterClient", b->self());
  });
  for (auto* client : {a.get(), b.get(), c.get()}) client->registerWith(server);
  Send(server, "Notify", 3, Usual());
  EXPECT_EQ(a->codes(), std::vector<int>{3});
  EXPECT_TRUE(b->codes().empty());
  EXPECT_EQ(c->codes(), std::vector<int>{3});
  EXPECT_EQ(clientsOf(server), (std::vector<const Object*>{c.get()}));
}

// Close answers true but leaves the list intact; only ClearClients empties it and resets
// nClientCount to 0.
TEST_F(DataServerTest, CloseKeepsClientsUntilTheSubclassClearsThem) {
  Usual server = newServer();
  auto a = RecordingClient::make();
  a->registerWith(server);
  EXPECT_TRUE(Send(server, "Close").asLogic());
  EXPECT_EQ(clientsOf(server).size(), 1u);
  static_cast<DataServer&>(*server.asObject()).ClearClients();
  EXPECT_TRUE(clientsOf(server).empty());
  EXPECT_EQ(static_cast<DataServer&>(*server.asObject()).nClientCount, 0u);
}

// Method names match regardless of case (__SETUPLOCKS, __clearlocks). Init answers the server
// itself, and the base class reports 0 fields.
TEST_F(DataServerTest, ProtocolIsReachableByName) {
  Usual server = newServer();
  for (const char* name :
       {"Init", "Close", "__SetupLocks", "__ClearLocks", "RegisterClient", "UnRegisterClient",
        "Notify", "FIELDGET", "FIELDPUT", "FieldPos", "FieldName"}) {
    EXPECT_TRUE(IsMethodOf(server, Symbol(name))) << name;
  }
  for (const char* name : {"__Clients", "FCount", "Status", "HyperLabel"}) {
    EXPECT_TRUE(IsAccess(server, Symbol(name))) << name;
  }
  EXPECT_TRUE(Send(server, "__SETUPLOCKS").isNil());
  EXPECT_TRUE(Send(server, "__clearlocks").isNil());
  EXPECT_EQ(Send(server, "Init").identity(), server.identity());
  EXPECT_EQ(IVarGet(server, Symbol("FCount")).asLong(), 0);
  // The base holds no values.
  EXPECT_EQ(raisedCode([&] { Send(server, "FIELDGET", 1); }), 1u);
  EXPECT_EQ(raisedCode([&] { Send(server, "FIELDPUT", 1, 2); }), 1u);
}

TEST_F(DataServerTest, FieldPosResolvesNumbersNamesAndSymbols) {
  Usual server(makeRef<TwoFieldServer>());
  struct Case {
    Usual field;
    int32_t pos;
  } cases[] = {
      {Usual(1), 1},           {Usual(2), 2},
      {Usual(0), 0},           {Usual(3), 0},
      {Usual(-1), 0},          {Usual(1.5), 2},  // half away from zero
      {Usual(2.4), 2},         {Usual(2.5), 0},
      {Usual(2.0), 2},         {Usual("name"), 1},
      {Usual("  Status "), 2}, {Usual("NAMEX"), 0},
      {Usual("   "), 0},       {Usual(Symbol("status")), 2},
      {Usual(Symbol()), 0},    {Usual::fromNumber(UsualType::DWord, 2), 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Send(server, "FieldPos", c.field).asLong(), c.pos) << ValType(c.field);
  }
  EXPECT_EQ(raisedCode([&] { Send(server, "FieldPos", Usual()); }), 1u);
  EXPECT_EQ(raisedCode([&] { Send(server, "FieldPos", Usual(true)); }), 1u);
}

// An unknown instance-variable name falls through to the field of that name for both reading and
// writing. When a name is both an access and a field, the access answers (NIL here) while FIELDGET
// still reaches the field value 7.
TEST_F(DataServerTest, UnknownNamesReadAndWriteFields) {
  auto ts = makeRef<TwoFieldServer>();
  Usual server(ts);
  EXPECT_EQ(IVarGet(server, Symbol("name")).asString(), "Smith");
  EXPECT_EQ(IVarPut(server, Symbol("Name"), Usual("Jones")).asString(), "Jones");
  EXPECT_EQ(ts->values[0].asString(), "Jones");
  // STATUS is both a field and an access of the class: the access wins.
  EXPECT_TRUE(IVarGet(server, Symbol("STATUS")).isNil());
  EXPECT_EQ(Send(server, "FIELDGET", Usual("STATUS")).asLong(), 7);
  // No access, no field: generic code 16 both ways.
  EXPECT_EQ(raisedCode([&] { IVarGet(server, Symbol("AGE")); }), 16u);
  EXPECT_EQ(raisedCode([&] { IVarPut(server, Symbol("AGE"), Usual(1)); }), 16u);
  EXPECT_TRUE(IsInstanceOf(server, Symbol("DataServer")));
  EXPECT_EQ(ClassName(server), Symbol("TWOFIELDSERVER"));
}

// Alternates base servers and TwoFieldServers, and releases each one at the end of its iteration.
// The serials must still strictly increase, which gives 100 distinct values.
TEST_F(DataServerTest, SerialsAreNeverReused) {
  std::set<uint64_t> seen;
  uint64_t last = 0;
  for (int i = 0; i < 100; ++i) {
    Usual server = i % 2 ? newServer() : Usual(makeRef<TwoFieldServer>());
    const uint64_t serial = static_cast<DataServer&>(*server.asObject()).serial();
    EXPECT_GT(serial, last);  // released servers' serials do not come back
    last = serial;
    seen.insert(serial);
  }
  EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
