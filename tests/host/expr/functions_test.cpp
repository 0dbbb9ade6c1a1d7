// The function library: every documented name is there, and C++ callers
// can add functions of their own.
#include <gtest/gtest.h>

#include <string>

#include "expr_test_util.h"
#include "host/expr/functions.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::evalText;
using qvtest::raisedCode;
using FunctionsTest = qvtest::HostTest;

// FindFunction must find each documented name as spelled here. IIF and If are not looked up;
// compiling a text that uses both must raise nothing, for which raisedCode gives 0.
TEST_F(FunctionsTest, TheDocumentedLibraryIsComplete) {
  const char* names[] = {"Upper",     "Lower",     "AllTrim",  "Trim",     "RTrim",     "LTrim",
                         "SubStr",    "Left",      "Right",    "Len",      "SLen",      "At",
                         "RAt",       "Str",       "StrZero",  "Val",      "PadL",      "PadR",
                         "PadC",      "Replicate", "Space",    "Chr",      "Asc",       "StrTran",
                         "Stuff",     "IsAlpha",   "IsDigit",  "IsUpper",  "IsLower",   "Transform",
                         "AsString",  "Date",      "Today",    "DToS",     "SToD",      "DToC",
                         "CToD",      "Year",      "Month",    "Day",      "DoW",       "CMonth",
                         "CDoW",      "Abs",       "Int",      "Round",    "Min",       "Max",
                         "Mod",       "Sqrt",      "Exp",      "Log",      "Empty",     "ValType",
                         "UsualType", "Descend",   "IsNil",    "Eval",     "ALen",      "AScan",
                         "AClone",    "ATail",     "FieldGet", "FieldPos", "FieldName", "RecNo",
                         "RecCount",  "LastRec",   "Deleted",  "EOF",      "BOF",       "Found"};
  for (const char* name : names) {
    EXPECT_TRUE(expr::FindFunction(name)) << name;
  }
  EXPECT_EQ(raisedCode([] { Compile("iif(.t., 1, 2) + If(.f., 1, 2)"); }), 0u);
}

// An argument that is left off, written as NIL or left empty after a comma reaches the function as
// NIL. So SubStr takes the rest of the string and PadL pads with spaces.
TEST_F(FunctionsTest, OptionalArgumentsArriveAsNil) {
  EXPECT_EQ(evalText("SubStr('abcdef', 3)").asString(), "cdef");
  EXPECT_EQ(evalText("SubStr('abcdef', 3, NIL)").asString(), "cdef");
  EXPECT_EQ(evalText("PadL('ab', 4)").asString(), "  ab");
  EXPECT_EQ(evalText("PadL('ab', 4, )").asString(), "  ab");
  EXPECT_EQ(evalText("AScan({5, 6, 7}, 7)").asLong(), 3);
}

// RegisterFunction takes a name, the minimum and maximum argument counts, and a callable, and the
// name then matches in any case. The count is checked when compiling: TWICE() raises code 1 from
// Compile. The argument's kind is checked by the function itself when it runs. kAnyArgCount sets
// no upper limit.
TEST_F(FunctionsTest, RegisteredFunctionsAreCalledByName) {
  RegisterFunction("Twice", 1, 1, [](std::span<const Usual> args) {
    if (!args[0].isLong()) raiseArgError("TWICE", 1, args[0]);
    return Usual(args[0].asLong() * 2);
  });
  EXPECT_EQ(evalText("twice(21)").asLong(), 42);
  EXPECT_EQ(raisedCode([] { Compile("TWICE()"); }), 1u);
  EXPECT_EQ(raisedCode([] { evalText("TWICE('x')"); }), 1u);

  RegisterFunction("ArgCount", 0, kAnyArgCount,
                   [](std::span<const Usual> args) { return Usual(int32_t(args.size())); });
  EXPECT_EQ(evalText("ArgCount()").asLong(), 0);
  EXPECT_EQ(evalText("ArgCount(1, 2, 3, 4, 5, 6, 7)").asLong(), 7);
}

// A compiled block keeps the function it found when it was compiled. Registering the same name
// again, in another case, replaces it only for later compiles.
TEST_F(FunctionsTest, BlocksKeepTheFunctionTheyWereCompiledWith) {
  RegisterFunction("Version", 0, 0, [](std::span<const Usual>) { return Usual(1); });
  const Usual before(Compile("Version()"));
  RegisterFunction("VERSION", 0, 0, [](std::span<const Usual>) { return Usual(2); });
  EXPECT_EQ(Eval(before).asLong(), 1);
  EXPECT_EQ(evalText("Version()").asLong(), 2);
}

// Each request is refused with code 1: a built-in name such as Upper, iif, an empty name, a name
// starting with a digit or holding '-', a minimum above the maximum, and a null callable.
TEST_F(FunctionsTest, RegistrationRefusesBadRequests) {
  auto any = [](std::span<const Usual>) { return Usual(); };
  EXPECT_EQ(raisedCode([&] { RegisterFunction("Upper", 1, 1, any); }), 1u);
  EXPECT_EQ(raisedCode([&] { RegisterFunction("iif", 3, 3, any); }), 1u);
  EXPECT_EQ(raisedCode([&] { RegisterFunction("", 0, 0, any); }), 1u);
  EXPECT_EQ(raisedCode([&] { RegisterFunction("1abc", 0, 0, any); }), 1u);
  EXPECT_EQ(raisedCode([&] { RegisterFunction("a-b", 0, 0, any); }), 1u);
  EXPECT_EQ(raisedCode([&] { RegisterFunction("Fine", 2, 1, any); }), 1u);
  EXPECT_EQ(raisedCode([&] { RegisterFunction("Fine", 0, 0, nullptr); }), 1u);
  // No registration of Fine succeeded, so compiling Fine() fails with code 12 as an unknown
  // function.
  EXPECT_EQ(raisedCode([] { Compile("Fine()"); }), 12u);
}

}  // namespace
