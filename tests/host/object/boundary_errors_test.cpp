// Errors at the late-binding boundary: what leaves Send, IVarGet, IVarPut and
// CreateInstance goes through the global error block once.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "host/error/error_block.h"
#include "host/object/binding.h"
#include "host/object/class_info.h"
#include "host/value/codeblock.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::ErrorBlockRecorder;
using BoundaryErrorsTest = qvtest::HostTest;

// Members that fail in each way a late-bound call can.
class Probe : public Object {
 public:
  // Registers the probe class once, through a function-local static initialised by a lambda. Each
  // member fails in a different way: a host error from the member, a foreign C++ exception, too
  // many arguments, unbounded self-recursion, an unknown inner call, a report made from inside a
  // Recover frame, and an access that raises.
  static const ClassInfo& Class() {
    static ClassInfo& c = []() -> ClassInfo& {
      ClassInfo& info =
          RegisterClass("TestBoundaryProbe", nullptr, [] { return ObjectRef(new Probe()); });
      info.method("Divide", 0,
                  [](Object&, CallArgs&) -> Usual { raiseGeneric(GenCode::ZeroDivide, "Divide"); })
          .method("Throw", 0,
                  [](Object&, CallArgs&) -> Usual { throw std::runtime_error("not a host error"); })
          .method("One", 1, [](Object&, CallArgs&) { return Usual(); })
          .method("Down", 0, [](Object& o, CallArgs&) { return Send(o, Symbol("Down"), {}); })
          .method("CallUnknown", 0,
                  [](Object& o, CallArgs&) { return Send(o, Symbol("NoSuchMethod"), {}); })
          .method("ReportInFrame", 0,
                  [](Object&, CallArgs&) {
                    // A recovery frame that reports through the error block,
                    // as a server's does.
                    return Recover(
                        Usual(), []() -> Usual { raiseGeneric(GenCode::DataType, "in frame"); },
                        [](const Ref<Error>& e) { EvalErrorBlock(Usual(e)); });
                  })
          .access("Broken", [](Object&) -> Usual { raiseGeneric(GenCode::Bound, "Broken"); });
      // Flag is bound to a bool member, so assigning text to it is refused with Argument, as the
      // table below expects.
      BindMember<"Flag", &Probe::flag>(info);
      return info;
    }();
    return c;
  }
  Probe() : Object(Class()) {}
  bool flag = false;
};

// Each case holds a label for failure messages, a call that fails, and the code that call must
// produce.
struct BoundaryCase {
  const char* label;
  Usual (*call)(const Usual& probe);
  GenCode code;
};

// The same table drives both tests below: once with an answering error block installed and once
// with the default block. A foreign exception arrives as Failure, and endless nesting arrives as
// TooComplex.
const BoundaryCase kBoundaryCases[] = {
    {"method: unknown name", [](const Usual& p) { return Send(p, "NoSuchMethod"); },
     GenCode::NoMethod},
    {"method: too many arguments", [](const Usual& p) { return Send(p, "One", 1, 2); },
     GenCode::Argument},
    {"method: raised by the member", [](const Usual& p) { return Send(p, "Divide"); },
     GenCode::ZeroDivide},
    {"method: a C++ exception", [](const Usual& p) { return Send(p, "Throw"); }, GenCode::Failure},
    {"method: nesting limit", [](const Usual& p) { return Send(p, "Down"); }, GenCode::TooComplex},
    {"access: unknown name", [](const Usual& p) { return IVarGet(p, Symbol("NoSuchAccess")); },
     GenCode::NoExportedVariable},
    {"access: raised by the member", [](const Usual& p) { return IVarGet(p, Symbol("Broken")); },
     GenCode::Bound},
    {"assign: a value of the wrong type",
     [](const Usual& p) { return IVarPut(p, Symbol("Flag"), Usual("x")); }, GenCode::Argument},
    {"CreateInstance: unknown class",
     [](const Usual&) { return CreateInstance(Symbol("NoSuchClass")); }, GenCode::NoMethod},
};

// ErrorBlockRecorder installs, for its own scope, a block that records each error and answers
// "answered". The failing call returns that answer as its result. Exactly one recorded error shows
// that the block ran once, even in the Down case, where the error arises many calls deep.
TEST_F(BoundaryErrorsTest, TheErrorBlockSeesTheErrorOnceAndItsAnswerIsTheResult) {
  Usual probe(makeRef<Probe>());
  for (const BoundaryCase& c : kBoundaryCases) {
    ErrorBlockRecorder block(Usual("answered"));
    const Usual result = c.call(probe);
    ASSERT_TRUE(result.isString()) << c.label;
    EXPECT_EQ(result.asString(), "answered") << c.label;
    ASSERT_EQ(block.seen.size(), 1u) << c.label;
    Error* seen = AsError(block.seen[0]);
    ASSERT_NE(seen, nullptr) << c.label;
    EXPECT_EQ(seen->GenCode, number(c.code)) << c.label;
  }
}

// With no block installed, each failure reaches the caller as a raised error carrying the case's
// code.
TEST_F(BoundaryErrorsTest, TheDefaultBlockRaisesTheErrorToTheCaller) {
  Usual probe(makeRef<Probe>());
  for (const BoundaryCase& c : kBoundaryCases) {
    EXPECT_EQ(qvtest::raisedCode([&] { c.call(probe); }), number(c.code)) << c.label;
  }
}

// The block records the error and raises it again. In ReportInFrame, the Recover handler evaluates
// the block. In CallUnknown, the inner Send reports first. In both cases the outer Send lets the
// raised error pass without a second evaluation, so the block sees it once and the caller gets
// that same object.
TEST_F(BoundaryErrorsTest, AnErrorTheBlockRaisedPassesTheOuterCallsUnchanged) {
  std::vector<Usual> seen;
  ErrorBlockScope recordAndRaise(Usual(makeNativeBlock([&](std::span<const Usual> a) -> Usual {
    seen.push_back(a[0]);
    Raise(Ref<Error>(AsError(a[0])));
  })));
  Usual probe(makeRef<Probe>());
  struct Case {
    const char* method;
    GenCode code;
  } cases[] = {
      {"ReportInFrame", GenCode::DataType},  // reported by a recovery frame
      {"CallUnknown", GenCode::NoMethod},    // reported by an inner late-bound call
  };
  for (const Case& c : cases) {
    seen.clear();
    Ref<Error> raised = qvtest::raisedBy([&] { Send(probe, c.method); });
    ASSERT_TRUE(raised) << c.method;
    EXPECT_EQ(raised->GenCode, number(c.code)) << c.method;
    ASSERT_EQ(seen.size(), 1u) << c.method;
    EXPECT_EQ(AsError(seen[0]), raised.get()) << c.method;
  }
}

// The block itself fails with NoExportedVariable while inspecting the NoMethod error. That new
// error reaches the caller in place of the original, and the block is not evaluated again for its
// own failure.
TEST_F(BoundaryErrorsTest, AnErrorOfTheBlocksOwnCallsIsRaisedNotHandedBack) {
  int evaluations = 0;
  ErrorBlockScope inspecting(Usual(makeNativeBlock([&](std::span<const Usual> a) {
    ++evaluations;
    return IVarGet(a[0], Symbol("NoSuchField"));  // fails in turn
  })));
  Usual probe(makeRef<Probe>());
  EXPECT_EQ(qvtest::raisedCode([&] { Send(probe, "NoSuchMethod"); }),
            number(GenCode::NoExportedVariable));
  EXPECT_EQ(evaluations, 1);
}

}  // namespace
