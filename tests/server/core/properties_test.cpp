// The small properties: DataFormat, ReadOnly, Data, Used, LastRec,
// RecCount, SetViewDeleted and __IsViewDeleted, by name and in C++.
#include <gtest/gtest.h>

#include "host/object/class_info.h"
#include "host/value/settings.h"
#include "support/mem_table.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using PropertiesTest = HostTest;

// get and put reach a property through instance-variable access by symbol, the path a by-name
// caller takes, rather than through the C++ accessors.
Usual get(const Served& s, std::string_view name) {
  return host::IVarGet(s.self(), Symbol(name));
}
Usual put(const Served& s, std::string_view name, const Usual& v) {
  return host::IVarPut(s.self(), Symbol(name), v);
}

// Each case builds a table in mode from, with or without one record, assigns mode to, and reads
// back the mode in effect and the first field name. On an empty table mode 2 is taken and the long
// name is shortened to "ALONGFIELD". With a record present the change is refused and mode 1 stays.
// An "O" field also keeps mode 1. Going from 2 to 0 with records is allowed, 0 to 1 keeps the
// spaces in the name, and mode 3 is refused.
TEST_F(PropertiesTest, DataFormatChanges) {
  const Usual longName = arr({field("a long field name", "C", 5)});
  struct Case {
    Usual structure;
    bool withRecords;
    int32_t from, to, want;
    const char* firstName;  // after the assign
  } cases[] = {
      {longName, false, 1, 2, 2, "ALONGFIELD"},  // re-normalised for mode 2
      {longName, true, 1, 2, 1, "ALONGFIELDNAME"},
      {arr({field("O", "O", 1)}), false, 1, 2, 1, "O"},  // mode 2 refuses objects
      {longName, true, 2, 0, 0, "ALONGFIELD"},
      {longName, true, 0, 1, 1, "A LONG FIELD NAME"},
      {longName, false, 1, 3, 1, "ALONGFIELDNAME"},
  };
  for (const Case& c : cases) {
    // Either one row holding one text value, or no rows at all.
    const Usual rows = c.withRecords ? arr({arr({Usual("x")})}) : arr({});
    Served s(c.structure, rows, Usual(c.from));
    EXPECT_EQ(put(s, "DataFormat", Usual(c.to)).asLong(), c.want);
    EXPECT_EQ(get(s, "DataFormat").asLong(), c.want);
    EXPECT_EQ(s.table->DbStruct().asArray()[0].asArray()[0].asString(), c.firstName);
  }
  Served s;
  // A text where a mode number is expected raises rather than being converted.
  EXPECT_NE(raisedCode([&] { put(s, "DataFormat", Usual("2")); }), 0u);
}

// Setting ReadOnly while a field change is pending commits that change first, and the client hears
// it as a single code 1. Assigning NIL raises.
TEST_F(PropertiesTest, ReadOnlyCommitsAndSwitches) {
  Served s;
  s.table->FIELDPUT(Usual(1), Usual("X"));
  s.client->clear();
  EXPECT_TRUE(put(s, "ReadOnly", Usual(true)).asLogic());
  EXPECT_TRUE(get(s, "ReadOnly").asLogic());
  EXPECT_EQ(s.client->codes(), (std::vector<int>{1}));
  EXPECT_NE(raisedCode([&] { put(s, "ReadOnly", Usual()); }), 0u);
}

TEST_F(PropertiesTest, PlainAccessesReadTheirFields) {
  Usual rows = standardRows(4);
  Served s(standardStructure(), rows);
  // Data returns the very array the table was built on; the two are compared by identity, not by
  // content.
  EXPECT_EQ(get(s, "Data").identity(), rows.identity());
  EXPECT_TRUE(get(s, "Used").asLogic());
  EXPECT_EQ(get(s, "LastRec").asLong(), 4);
  EXPECT_EQ(get(s, "RecCount").asLong(), 4);
  // With no structure and no rows, Used is FALSE and RecCount is 0.
  Served empty(arr({}), arr({}));
  EXPECT_FALSE(get(empty, "Used").asLogic());
  EXPECT_EQ(get(empty, "RecCount").asLong(), 0);
}

// In mode 0 deleted records are shown unless the host setting hides them. Mode 1 always shows
// them. Mode 2 always hides them, and so does an unknown mode such as 7.
TEST_F(PropertiesTest, ViewDeletedFollowsTheModeOrTheHostSetting) {
  struct Case {
    uint32_t mode;
    bool hostHides, visible;
  } cases[] = {{0, false, true}, {0, true, false},  {1, true, true},
               {1, false, true}, {2, false, false}, {7, false, false}};
  for (const Case& c : cases) {
    Served s;
    host::SetDeleted(c.hostHides);
    s.table->SetViewDeleted(c.mode);
    EXPECT_EQ(get(s, "__IsViewDeleted").asLogic(), c.visible) << c.mode << c.hostHides;
  }
}

// Only a real change of SetViewDeleted notifies. The second assign of 1 is silent, so the client
// hears code 10 just once. A negative mode raises.
TEST_F(PropertiesTest, ChangingViewDeletedTellsTheClients) {
  Served s;
  s.client->clear();
  EXPECT_EQ(put(s, "SetViewDeleted", Usual(1)).asLong(), 1);
  EXPECT_EQ(put(s, "SetViewDeleted", Usual(1)).asLong(), 1);  // no change, no news
  EXPECT_EQ(get(s, "SetViewDeleted").asLong(), 1);
  EXPECT_EQ(s.client->codes(), (std::vector<int>{10}));
  EXPECT_NE(raisedCode([&] { put(s, "SetViewDeleted", Usual(-1)); }), 0u);
}

}  // namespace
