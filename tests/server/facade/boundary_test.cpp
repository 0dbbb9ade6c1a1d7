// The server at the late-binding boundary: values that do not convert to an
// operation's declared parameters, and errors an operation raises outside its
// recovery frame, reach the installed error block like every other error;
// numbers given for whole numbers round half away from zero.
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

using BoundaryTest = HostTest;

TEST_F(BoundaryTest, ValuesThatDoNotConvertReachTheErrorBlock) {
  struct Case {
    const char* what;
    std::function<Usual(const Usual& server)> call;
    uint32_t code;
  } cases[] = {
      {"an assign given text for a LOGIC",
       [](const Usual& t) { return host::IVarPut(t, Symbol("ReadOnly"), Usual("x")); }, 1},
      {"a method given text for a LOGIC",
       [](const Usual& t) { return host::Send(t, "Use", standardRows(1), Usual("x")); }, 1},
      {"a notification code that is not a number",
       [](const Usual& t) { return host::Send(t, "Notify", Usual("x"), Usual()); }, 1},
      {"a record number beyond 32 bits",
       [](const Usual& t) { return host::Send(t, "__DBSGoTo", Usual(1e12)); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t = table(standardStructure(), standardRows());
    {
      ErrorBlockRecorder block(Usual("handled"));
      EXPECT_EQ(c.call(t.self()).asString(), "handled");
      ASSERT_EQ(block.seen.size(), 1u);
      EXPECT_EQ(host::AsError(block.seen[0])->GenCode, c.code);
    }
    // With the default block the caller gets the error; the table is as it was.
    EXPECT_EQ(raisedCode([&] { c.call(t.self()); }), c.code);
    EXPECT_FALSE(t->ReadOnly());
    EXPECT_EQ(t->LastRec(), 5);
  }
}

TEST_F(BoundaryTest, WholeNumberParametersRoundHalfAwayFromZero) {
  Table t = table(standardStructure(), standardRows());
  EXPECT_TRUE(host::Send(t.self(), "__DBSGoTo", Usual(2.5)).asLogic());
  EXPECT_EQ(recNo(*t), 3u);
  EXPECT_EQ(host::IVarPut(t.self(), Symbol("SetViewDeleted"), Usual(0.5)).asLong(), 1);
}

}  // namespace
