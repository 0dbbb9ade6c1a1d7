// The typed API: creating tables, typed field reads and writes, moves and
// iteration, orders and scopes, and the one error policy for every call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/error/error_block.h"
#include "qv/qv.h"
#include "server/qv_mem_table.h"
#include "support/raised.h"
#include "support/recording_client.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using qv::Value;

using TypedTableTest = qvtest::HostTest;

// NAME C 6, AGE N 3, PRICE N 6.2, BORN D, ACTIVE L, NOTES M.
qv::Table people() {
  // Records in order are Carol, Alice and Bob, so a walk by name gives 2, 3, 1; NAME is six wide,
  // so shorter names read back padded.
  return qv::Table::create({{"NAME", 'C', 6},
                            {"AGE", 'N', 3},
                            {"PRICE", 'N', 6, 2},
                            {"BORN", 'D'},
                            {"ACTIVE", 'L'},
                            {"NOTES", 'M'}},
                           {{"Carol", 41, 2.5, qv::makeDate(1983, 5, 1), true, "c"},
                            {"Alice", 34, 1.25, qv::makeDate(1990, 4, 12), false, "a"},
                            {"Bob", 27, 3.0, qv::makeDate(1997, 1, 31), true, "b"}});
}

// The records a walk of the table meets.
std::vector<uint32_t> walk(qv::Table& t) {
  // Follows the current order and scope, so the same table gives different lists as orders change.
  std::vector<uint32_t> met;
  for (const qv::Record& r : t.records()) met.push_back(r.recNo());
  return met;
}

TEST_F(TypedTableTest, FieldsReadAndWriteAsTheirCppTypes) {
  qv::Table t = people();
  EXPECT_EQ(t.fieldCount(), 6u);
  // Lookup ignores surrounding blanks and case, and field(3) counts from 1, giving PRICE.
  const qv::Field name = t.field(" name "), age = t.field("AGE"), price = t.field(3),
                  born = t.field("BORN"), active = t.field("ACTIVE"), notes = t.field("NOTES");
  EXPECT_EQ(price.name(), "PRICE");
  EXPECT_EQ(price.decimals(), 2);
  EXPECT_EQ(born.length(), 8);
  t.goTo(2);
  // "Alice" is padded with one blank to NAME's width of 6.
  EXPECT_EQ(t.get<std::string>(name), "Alice ");
  EXPECT_EQ(t.get<int64_t>(age), 34);
  EXPECT_EQ(t.get<int32_t>(age), 34);
  EXPECT_DOUBLE_EQ(t.get<double>(price), 1.25);
  EXPECT_EQ(qv::calendarDate(t.get<qv::Date>(born)).year, 1990);
  EXPECT_FALSE(t.get<bool>(active));
  EXPECT_EQ(t.get<std::string>(notes), "a");
  // An N field with decimals comes back as a float Value.
  EXPECT_TRUE(t.get<Value>(price).isFloat());

  t.set(age, int64_t{35});
  // "Alicia" fills all six places, so it reads back with no padding.
  t.set(name, "Alicia");
  t.set(born, qv::Date{});
  EXPECT_EQ(t.get<int64_t>(age), 35);
  EXPECT_EQ(t.get<std::string>(name), "Alicia");
  EXPECT_TRUE(t.get<qv::Date>(born).empty());

  // Away from any record a read gives the field's blank value.
  t.goTo(4);
  EXPECT_EQ(t.get<std::string>(name), "      ");
  EXPECT_EQ(t.get<int64_t>(age), 0);
}

// Each mismatch throws general code 33, even with 2.5 in PRICE on record 1 when it is read as a
// whole number.
TEST_F(TypedTableTest, AReadOfAnotherTypeIsRefusedInEveryBuild) {
  qv::Table t = people();
  const qv::Field name = t.field("NAME"), price = t.field("PRICE");
  t.goTop();
  struct Case {
    const char* what;
    std::function<void()> read;
  } cases[] = {
      {"text as a number", [&] { t.get<double>(name); }},
      {"a number as text", [&] { t.get<std::string>(price); }},
      {"a fraction as a whole number", [&] { t.get<int64_t>(price); }},
      {"a number as a logic", [&] { t.get<bool>(price); }},
      {"text as a date", [&] { t.get<qv::Date>(name); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.read();
      ADD_FAILURE() << "no error";
    } catch (const qv::Error& e) {
      EXPECT_EQ(e.genCode(), 33u);
    }
  }
  // NOPE names no field and 7 is past the six fields; both throw.
  EXPECT_THROW(t.field("NOPE"), qv::Error);
  EXPECT_THROW(t.field(7), qv::Error);
}

// Each call runs twice: first it throws, then with onError set it does not throw and the handler
// gets exactly one report with the same code.
TEST_F(TypedTableTest, FailuresThrowOrGoToTheHandlerOnceForEachKindOfCall) {
  qv::Table t = people();
  const qv::Field age = t.field("AGE");
  t.goTop();
  // A client with an Error method hears the report first, as the protocol says.
  auto client = qvtest::RecordingClient::make();
  client->registerWith(t.self());
  struct Case {
    const char* what;
    std::function<void()> call;
    uint32_t code;
    std::string_view operation;
  } cases[] = {
      {"a write", [&] { t.set(age, "old"); }, 33, "FIELDPUT"},
      {"an order", [&] { t.createOrder("X", "NOSUCHFIELD"); }, 14, "CREATEORDER"},
      {"an order operation", [&] { t.keyNo(); }, 0, "ORDERKEYNO"},
      {"a read", [&] { t.get<bool>(age); }, 33, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client->clear();
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const qv::Error& e) {
      EXPECT_EQ(e.genCode(), c.code);
      EXPECT_EQ(e.operation(), c.operation);
      EXPECT_FALSE(std::string(e.what()).empty());
    }
    std::vector<qv::Error> handled;
    t.onError([&](const qv::Error& e) { handled.push_back(e); });
    EXPECT_NO_THROW(c.call());
    // Clearing the handler returns the next case to throwing.
    t.onError(nullptr);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].genCode(), c.code);
    // The client heard the protocol's report (a read's type check is the
    // typed layer's own, and reported by it alone).
    EXPECT_EQ(client->errors().empty(), c.operation.empty());
  }
  // A move's failure: the engine's own report.
  qv::ServerProbe::setFilterBlock(t.server(), Value(host::makeNativeBlock([](auto) -> Value {
                                    host::raiseGeneric(host::GenCode::ZeroDivide, "filter");
                                  })));
  try {
    t.goBottom();
    ADD_FAILURE() << "no error";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.operation(), "__DBSGOBOTTOM");
    EXPECT_EQ(e.description(), "filter");
  }
  // Creation: a refused structure. The global error block is not asked
  // during a typed call.
  qvtest::ErrorBlockRecorder block;
  try {
    qv::Table::create({{"A", 'X', 1}});
    ADD_FAILURE() << "no error";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.genCode(), 1u);
  }
  EXPECT_TRUE(block.seen.empty());
}

TEST_F(TypedTableTest, OrdersSeeksAndIterationFollowTheOrderAndItsScope) {
  qv::Table t = people();
  const qv::Field name = t.field("NAME");
  EXPECT_EQ(walk(t), (std::vector<uint32_t>{1, 2, 3}));
  // The later ADULTS does not become current: the walk 2, 3, 1 is by UPPER(NAME).
  t.createOrder("BYNAME", "UPPER(NAME)");
  t.createOrder("ADULTS", "AGE", {.forCondition = "AGE >= 30", .descending = true});
  EXPECT_EQ(t.orderCount(), 2u);
  EXPECT_EQ(walk(t), (std::vector<uint32_t>{2, 3, 1}));  // BYNAME is current
  // BOB is Bob's record 3, second in name order.
  EXPECT_TRUE(t.seek("BOB"));
  EXPECT_TRUE(t.found());
  EXPECT_EQ(t.recNo(), 3u);
  EXPECT_EQ(t.keyNo(), 2u);
  EXPECT_FALSE(t.seek("BX", {.soft = false}));
  // No key is BX; a hard seek fails, and a soft one stops on the next key, Carol.
  EXPECT_TRUE(t.seek("BX", {.soft = true}));
  EXPECT_EQ(t.get<std::string>(name), "Carol ");

  // Lower-case names find the order. ADULTS keeps AGE >= 30 descending: Carol 41 (1), then Alice
  // 34 (2).
  t.selectOrder("adults");
  EXPECT_EQ(walk(t), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(t.keyCount(), 2u);
  // Only Carol's 41 lies between 35 and 50.
  t.setScope(Value(35), Value(50));
  EXPECT_EQ(walk(t), (std::vector<uint32_t>{1}));
  t.clearScope();
  t.selectNaturalOrder();
  EXPECT_EQ(walk(t), (std::vector<uint32_t>{1, 2, 3}));
  t.removeOrder("BYNAME");
  EXPECT_EQ(t.orderCount(), 1u);
  t.removeAllOrders();
  EXPECT_EQ(t.orderCount(), 0u);
}

TEST_F(TypedTableTest, AppendAdoptAndTheServerUnderneath) {
  // One row holding one element, "X".
  Value rows = Value(host::ArrayData::of({Value(host::ArrayData::of({Value("X")}))}));
  qv::Table t = qv::Table::adopt(std::vector<qv::Column>{{"S", 'C', 3}}, rows);
  // Identity equality shows the server holds the caller's array itself.
  EXPECT_EQ(t.server().Data().identity(), rows.identity());  // adopted, not copied
  auto client = qvtest::RecordingClient::make();
  client->registerWith(t.self());
  EXPECT_TRUE(t.append({"YZ"}));
  // The append goes into the caller's array, which grows from one row to two.
  EXPECT_EQ(rows.asArray().size(), 2u);
  // "YZ" is padded to S's width of 3.
  EXPECT_EQ(t.get<std::string>(t.field("S")), "YZ ");
  EXPECT_EQ(client->codes(), (std::vector<int>{2, 7, -1}));  // the protocol's notifications
  // Copying a Table copies a handle to one server: other.goTop moves t too, back from the appended
  // record 2 to 1.
  qv::Table other = t;                                       // copies share the server
  other.goTop();
  EXPECT_EQ(t.recNo(), 1u);
  // 2023 is no leap year, so this date is refused with a throw.
  EXPECT_THROW(qv::makeDate(2023, 2, 29), qv::Error);
}

}  // namespace
