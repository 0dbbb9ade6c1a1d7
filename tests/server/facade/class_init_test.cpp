// __ClassInit: every operation reachable by name with its argument count,
// and late binding reaching C++ overrides.
#include <gtest/gtest.h>

#include "host/object/class_info.h"
#include "support/mem_table.h"
#include "support/raised.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using ClassInitTest = HostTest;

// The class must name DataServer as its base and declare each listed method with the given
// argument count. Late binding checks calls against that count.
TEST_F(ClassInitTest, MethodsAreDeclaredWithTheirArgumentCounts) {
  const host::ClassInfo& c = qv::qvMemTable::Class();
  EXPECT_EQ(c.base(), &host::DataServer::Class());
  struct Case {
    const char* name;
    uint32_t count;
  } cases[] = {
      {"Init", 4},
      {"Use", 2},
      {"Close", 0},
      {"Axit", 0},
      {"Error", 2},
      {"__GenerateStatusHL", 1},
      {"Notify", 2},
      {"SuspendNotification", 0},
      {"ResetNotification", 0},
      {"__NotifyBufferFlush", 0},
      {"FIELDGET", 1},
      {"FIELDPUT", 2},
      {"__DBSGoTop", 0},
      {"__DBSGoBottom", 0},
      {"__DBSGoTo", 1},
      {"__DBSSkip", 1},
      {"GoTop", 0},
      {"GoBottom", 0},
      {"GoTo", 1},
      {"Skip", 1},
      {"Refresh", 0},
      {"Append", 1},
      {"Commit", 0},
      {"RLOCK", 1},
      {"FLOCK", 0},
      {"Unlock", 1},
      {"RLockVerify", 0},
      {"Info", 2},
      {"DELETE", 4},
      {"Recall", 3},
      {"RecallAll", 0},
      {"__DBDelete", 1},
      {"__DBRecall", 0},
      {"Pack", 0},
      {"Zap", 0},
      {"SetFilter", 2},
      {"ClearFilter", 0},
      {"__DbServerEval", 8},
      {"__DbEraseEval", 8},
      {"Count", 3},
      {"FieldPos", 1},
      {"FieldSym", 1},
      {"FieldSpec", 1},
      {"FieldInfo", 3},
      {"__BuildDataField", 1},
  };
  // findMethod looks each operation up by symbol. A missing entry stops the test at that name.
  for (const Case& m : cases) {
    const host::MethodEntry* entry = c.findMethod(Symbol(m.name));
    ASSERT_NE(entry, nullptr) << m.name;
    EXPECT_EQ(entry->argCount, m.count) << m.name;
  }
  // Every listed property has an access.
  for (const char* name : {"BOF", "EOF", "RecNo", "RecCount", "LastRec", "Used", "ReadOnly", "Data",
                           "DataFormat", "DbStruct", "Deleted", "ErrInfo", "Status",
                           "SetViewDeleted", "__IsViewDeleted", "Filter"}) {
    EXPECT_NE(c.findAccess(Symbol(name)), nullptr) << name;
  }
  // Only these six of those properties also have an assign, which makes them writable by name.
  for (const char* name :
       {"RecNo", "ReadOnly", "DataFormat", "DbStruct", "SetViewDeleted", "Filter"}) {
    EXPECT_NE(c.findAssign(Symbol(name)), nullptr) << name;
  }
}

TEST_F(ClassInitTest, AnInstanceIsDrivenWhollyByName) {
  // The instance is created from the class name alone with three standard rows, and everything
  // after this line goes through Send and IVarGet/IVarPut.
  Usual t = host::CreateInstance(Symbol("qvMemTable"), standardStructure(), standardRows(3));
  EXPECT_TRUE(host::Send(t, "GoBottom").asLogic());
  EXPECT_EQ(host::IVarGet(t, Symbol("RecNo")).asLong(), 3);
  // NAME is a ten-wide character field, so the stored value comes back padded.
  EXPECT_EQ(host::Send(t, "FIELDGET", Usual("name")).asString(), "CAROL     ");
  host::IVarPut(t, Symbol("RecNo"), Usual(1));
  // A field the class has no access for reads and writes through the field protocol.
  host::IVarPut(t, Symbol("AGE"), Usual(42));
  EXPECT_EQ(host::IVarGet(t, Symbol("AGE")).asLong(), 42);
  EXPECT_FALSE(host::IVarGet(t, Symbol("EOF")).asLogic());
  // GoTop is declared with no arguments, so one extra argument raises error code 1.
  EXPECT_EQ(raisedCode([&] { host::Send(t, "GoTop", Usual(1)); }), 1u);  // too many arguments
  EXPECT_TRUE(host::Send(t, "Close").asLogic());
}

// A C++ subclass: late binding reaches its overrides, and so do the
// server's own internal calls.
class SkipCounting : public qv::qvMemTable {
 public:
  // The override counts each call before handing it on, so both outside calls and the server's own
  // calls to DBSSkip are counted.
  bool DBSSkip(int32_t n) override {
    ++skips;
    return qvMemTable::DBSSkip(n);
  }
  int skips = 0;
};

TEST_F(ClassInitTest, OverridesAreReachedByNameAndFromInside) {
  auto t = host::makeRef<SkipCounting>();
  t->Init(standardStructure(), standardRows(3), Usual(), Usual());
  // Skip reaches DBSSkip from inside the server, and __DBSSkip reaches it by name. The count is 2,
  // and the two moves take record 1 to record 3.
  host::Send(Usual(t), "Skip", Usual(1));
  host::Send(Usual(t), "__DBSSkip", Usual(1));
  EXPECT_EQ(t->skips, 2);
  EXPECT_EQ(recNo(*t), 3u);
  t->Close();
}

}  // namespace
