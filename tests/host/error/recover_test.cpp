/*
 * Tests the error block and Recover. EvalErrorBlock hands an error to the installed block. The
 * default block raises the given error, or a code-53 error if it is given something else.
 * ErrorBlockScope installs a block and puts the previous one back when it ends. Recover(fallback,
 * body, handler) returns the body's result. If the body throws, Recover turns the exception into a
 * host Error, passes it to the handler and returns the fallback. Whatever the handler itself
 * throws is left to propagate.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "host/error/error_block.h"
#include "host/value/eval.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::raisedBy;
using qvtest::raisedCode;
using RecoverTest = qvtest::HostTest;

// The default block raises the very object it was given, compared by pointer.
TEST_F(RecoverTest, DefaultErrorBlockRaisesToTheCaller) {
  Ref<Error> given = Error::make(host::GenCode::DataType, "type");
  EXPECT_EQ(raisedBy([&] { EvalErrorBlock(Usual(given)); }).get(), given.get());
  Ref<Error> bad = raisedBy([] { EvalErrorBlock(Usual("not an error")); });
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->GenCode, 53u);
}

// The native block records its argument and returns "handled", and EvalErrorBlock must return that
// answer. With no argument, ErrorBlock reads the installed block. With one, it installs that block
// and returns the previous one; here that is the same block.
TEST_F(RecoverTest, AReplacedErrorBlockGetsTheErrorAndAnswers) {
  Usual seen;
  Usual block(makeNativeBlock([&](std::span<const Usual> args) {
    seen = args[0];
    return Usual("handled");
  }));
  Usual original = ErrorBlock();
  {
    ErrorBlockScope scope(block);
    EXPECT_EQ(ErrorBlock().identity(), block.identity());
    Usual error(Error::make(host::GenCode::Argument));
    EXPECT_EQ(EvalErrorBlock(error).asString(), "handled");
    EXPECT_EQ(seen.identity(), error.identity());
    // Installing returns the previous block.
    EXPECT_EQ(ErrorBlock(block).identity(), block.identity());
  }
  EXPECT_EQ(ErrorBlock().identity(), original.identity());
  // Only a code block can be installed.
  for (const Usual& notBlock : {Usual(), Usual(1), Usual::nullCodeBlock()}) {
    // NIL, a number and a null code block are each refused with code 1, and the installed block
    // stays as it was.
    EXPECT_EQ(raisedCode([&] { ErrorBlock(notBlock); }), 1u);
  }
  EXPECT_EQ(ErrorBlock().identity(), original.identity());
}

TEST_F(RecoverTest, ABodyThatSucceedsReturnsItsResult) {
  bool reported = false;
  EXPECT_EQ(Recover(
                0, [] { return 42; }, [&](const Ref<Error>&) { reported = true; }),
            42);
  EXPECT_FALSE(reported);
}

// Each body throws a different kind, and Recover must return the fallback -1 in every case. A host
// error keeps its code 33 and its text. bad_alloc becomes code 11 "Memory low". A std::exception
// becomes code 999 with its what() text. Any other thrown value becomes code 999 "Failure".
TEST_F(RecoverTest, EveryKindOfExceptionBecomesAHostError) {
  Ref<Error> raised = Error::make(host::GenCode::DataType, "raised");
  struct Case {
    const char* label;
    void (*body)(const Ref<Error>&);
    uint32_t code;
    const char* descriptionPart;
  } cases[] = {
      {"host error", [](const Ref<Error>& e) { Raise(e); }, 33, "raised"},
      {"bad_alloc", [](const Ref<Error>&) { throw std::bad_alloc(); }, 11, "Memory low"},
      {"std::exception", [](const Ref<Error>&) { throw std::runtime_error("disk on fire"); }, 999,
       "disk on fire"},
      {"anything", [](const Ref<Error>&) { throw 42; }, 999, "Failure"},
  };
  for (const Case& c : cases) {
    Ref<Error> reported;
    const int result = Recover(
        -1,
        [&] {
          // Every c.body throws, so the return of 1 is never reached and result must be the
          // fallback.
          c.body(raised);
          return 1;
        },
        [&](const Ref<Error>& e) { reported = e; });
    EXPECT_EQ(result, -1) << c.label;
    ASSERT_TRUE(reported) << c.label;
    EXPECT_EQ(reported->GenCode, c.code) << c.label;
    EXPECT_NE(reported->Description.find(c.descriptionPart), std::string::npos) << c.label;
  }
}

// The handler receives the raised Error itself, not a new one, as the pointer comparison shows.
TEST_F(RecoverTest, AHostErrorArrivesAsTheSameObject) {
  Ref<Error> raised = Error::make(host::GenCode::Bound);
  Ref<Error> reported;
  Recover(
      Usual(), [&]() -> Usual { Raise(raised); }, [&](const Ref<Error>& e) { reported = e; });
  EXPECT_EQ(reported.get(), raised.get());
}

// In the first case the handler hands the error to the default block, which raises it again; it
// leaves Recover with its description intact. In the second, a non-host exception thrown by the
// handler leaves Recover as the same std::logic_error.
TEST_F(RecoverTest, WhatTheErrorHandlerThrowsPropagates) {
  // The usual shape: the handler passes the error to the default error block.
  Ref<Error> escaped = raisedBy([] {
    Recover(
        false, []() -> bool { raiseGeneric(host::GenCode::Failure, "inner"); },
        [](const Ref<Error>& e) { EvalErrorBlock(Usual(e)); });
  });
  ASSERT_TRUE(escaped);
  EXPECT_EQ(escaped->Description, "inner");
  EXPECT_THROW(Recover(
                   0, []() -> int { throw std::runtime_error("x"); },
                   [](const Ref<Error>&) { throw std::logic_error("handler"); }),
               std::logic_error);
}

}  // namespace
