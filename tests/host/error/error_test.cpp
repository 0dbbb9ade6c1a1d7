/*
 * Tests the Error and DbError classes as seen from script code and from C++. Every named field is
 * set with IVarPut and read back with IVarGet. A value of the wrong kind raises an argument error
 * and leaves the field as it was. DbError is also built by class name with four or six arguments.
 * Further tests check that the generic and operating-system code tables are ordered and complete,
 * and that the raise helpers fill in the error object. raisedCode and raisedBy run a lambda and
 * report, respectively, the GenCode or the Error object it raised. The last test runs without the
 * fixture and checks that MethodSelf does not keep its object alive.
 */
#include "host/error/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "host/object/class_info.h"
#include "host/value/compare.h"
#include "host/value/raise.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::raisedCode;
using ErrorTest = qvtest::HostTest;

// Builds a DbError by class name through CreateInstance, so the constructor's own argument checks
// run. The list is copied into a vector to pass it as a sequence.
Usual newDbError(std::initializer_list<Usual> args) {
  std::vector<Usual> values(args);
  return CreateInstance(Symbol("DbError"), values);
}

// IVarPut must return the value it wrote, and IVarGet must then give the same value back. A plain
// Error and a DbError run the same cases, so DbError must expose every field of Error.
TEST_F(ErrorTest, EveryFieldIsReadAndWrittenByNameOnBothClasses) {
  Usual self(makeRef<Error>());  // any object will do as MethodSelf
  struct Case {
    const char* field;
    Usual value;
  } cases[] = {
      {"GenCode", Usual(33)},         {"SubCode", Usual(1004)},
      {"OsCode", Usual(2)},           {"SubCodeText", Usual("sub")},
      {"Description", Usual("desc")}, {"FuncSym", Usual(Symbol("FIELDPUT"))},
      {"MethodSelf", self},           {"Arg", Usual("uField")},
      {"ArgValue", Usual(2.5)},       {"ArgNum", Usual(2)},
      {"Severity", Usual(3)},         {"SubSystem", Usual("DBCMD")},
  };
  for (const Usual& e : {CreateInstance(Symbol("Error")), newDbError({Usual(), Usual(), 1})}) {
    for (const Case& c : cases) {
      EXPECT_TRUE(ExactEqual(IVarPut(e, Symbol(c.field), c.value), c.value)) << c.field;
      EXPECT_TRUE(ExactEqual(IVarGet(e, Symbol(c.field)), c.value)) << c.field;
    }
  }
}

// Each case is of a wrong kind or out of range: text, a negative number, a fraction or NIL for
// GenCode; a number or NIL for Description; a number for FuncSym; 1e12 for ArgNum, which is past
// 32 bits; a symbol for Arg. Each must raise code 1.
TEST_F(ErrorTest, AssignsRefuseValuesOfTheWrongKindAndKeepTheField) {
  Usual e(Error::make(host::GenCode::ZeroDivide, "kept"));
  struct Case {
    const char* field;
    Usual value;
  } cases[] = {
      {"GenCode", Usual("1")}, {"GenCode", Usual(-1)},    {"GenCode", Usual(-0.5)},
      {"GenCode", Usual()},    {"Description", Usual(5)}, {"Description", Usual()},
      {"FuncSym", Usual(3)},   {"ArgNum", Usual(1e12)},   {"Arg", Usual(Symbol("A"))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(raisedCode([&] { IVarPut(e, Symbol(c.field), c.value); }), 1u) << c.field;
  }
  // After every refused assignment, GenCode is still 5 (ZeroDivide) and Description is still
  // "kept", so a failed assignment changes nothing.
  EXPECT_EQ(IVarGet(e, Symbol("GenCode")).asLong(), 5);
  EXPECT_EQ(IVarGet(e, Symbol("Description")).asString(), "kept");
  // A symbol may be given as text.
  EXPECT_EQ(IVarPut(e, Symbol("FuncSym"), Usual("skip")).asSymbol(), Symbol("SKIP"));
}

// DbError::make takes the server, a function symbol, a generic code, a description, the argument
// value and the argument name. The fields it is not given (OsCode, SubCode, SubCodeText) are zero
// or empty. AsError gives the Error pointer for an error value and null for a number.
TEST_F(ErrorTest, DbErrorKeepsWhatItIsGiven) {
  Usual server(makeRef<Error>());
  Ref<DbError> e = DbError::make(server, Symbol("FIELDPUT"), host::GenCode::Argument,
                                 "Wrong field specification.", Usual(7), "uField");
  // MethodSelf is read through get() and compared by identity, because it holds its object weakly
  // (see the last test).
  EXPECT_EQ(e->MethodSelf.get().identity(), server.identity());
  EXPECT_EQ(e->FuncSym, Symbol("FIELDPUT"));
  EXPECT_EQ(e->GenCode, 1u);
  EXPECT_EQ(e->Description, "Wrong field specification.");
  EXPECT_EQ(e->ArgValue.asLong(), 7);
  EXPECT_EQ(e->Arg, "uField");
  EXPECT_EQ(e->OsCode, 0u);
  EXPECT_EQ(e->SubCode, 0u);
  EXPECT_EQ(e->SubCodeText, "");
  EXPECT_TRUE(IsInstanceOf(Usual(e), Symbol("Error")));
  EXPECT_EQ(AsError(Usual(e)), e.get());
  EXPECT_EQ(AsError(Usual(1)), nullptr);
}

// The four-argument form is server, function, code and description. The six-argument form adds the
// argument value and the argument name. The function may be given as text: "Init" is stored as the
// symbol INIT.
TEST_F(ErrorTest, DbErrorIsBuiltByNameWithFourOrSixArguments) {
  Usual server(makeRef<Error>());
  Usual four = newDbError({server, Symbol("USE"), 999, "Failure"});
  EXPECT_EQ(IVarGet(four, Symbol("FuncSym")).asSymbol(), Symbol("USE"));
  EXPECT_EQ(IVarGet(four, Symbol("GenCode")).asLong(), 999);
  EXPECT_EQ(IVarGet(four, Symbol("Description")).asString(), "Failure");
  EXPECT_EQ(IVarGet(four, Symbol("Arg")).asString(), "");
  EXPECT_TRUE(IVarGet(four, Symbol("ArgValue")).isNil());

  Usual six = newDbError({server, "Init", 1, "Invalid parameter", Usual(), "auStruct"});
  EXPECT_EQ(IVarGet(six, Symbol("FuncSym")).asSymbol(), Symbol("INIT"));
  EXPECT_EQ(IVarGet(six, Symbol("Arg")).asString(), "auStruct");
  EXPECT_EQ(IVarGet(six, Symbol("MethodSelf")).identity(), server.identity());

  // A wrong kind in any position is an argument error naming the position.
  const std::initializer_list<Usual> bad[] = {
      {server, 5, 1, "x"},
      {server, Symbol("A"), "1", "x"},
      {server, Symbol("A"), Usual(), "x"},
      {server, Symbol("A"), 1, 2},
      {server, Symbol("A"), 1, "x", Usual(), 3},
  };
  // Each bad list has exactly one wrong kind: a number as the function, text or NIL as the code, a
  // number as the description, or a number as the argument name. The size is streamed so a failure
  // shows which form failed.
  for (const auto& args : bad) {
    EXPECT_EQ(raisedCode([&] { newDbError(args); }), 1u) << args.size();
  }
}

// adjacent_find with >= stops at the first pair whose second code is not strictly greater, so it
// catches both disorder and repeats. The streamed message is evaluated only on failure, so end()
// is never dereferenced.
TEST_F(ErrorTest, TextTablesAreSortedByCodeWithoutRepeats) {
  for (std::span<const CodeText> table : {GenericErrorTexts(), OsErrorTexts()}) {
    const auto outOfOrder = std::ranges::adjacent_find(
        table, [](const CodeText& a, const CodeText& b) { return a.code >= b.code; });
    EXPECT_EQ(outOfOrder, table.end()) << "at code " << outOfOrder->code;
  }
}

// Each code in kErrorCodes must map to a text other than the fallback. The codes 0, 9 and 1000 are
// expected to have no entry and must get "Unknown error".
TEST_F(ErrorTest, EveryGenericCodeHasAText) {
  for (GenCode code : kErrorCodes) {
    EXPECT_NE(ErrString(code), "Unknown error") << number(code);
  }
  for (uint32_t unknown : {0u, 9u, 1000u}) {
    EXPECT_EQ(ErrString(unknown), "Unknown error") << unknown;
  }
  EXPECT_EQ(ErrString(GenCode::Argument), "Argument error");
  EXPECT_EQ(ErrString(GenCode::NoExportedVariable), "No exported variable");
  EXPECT_EQ(ErrString(GenCode::Failure), "Failure");
}

// Each table entry must be found by DosErrString with its own text. No entry may carry the
// fallback text itself, so a hit can always be told from a miss.
TEST_F(ErrorTest, EveryOsCodeOfTheTableIsFound) {
  for (const CodeText& entry : OsErrorTexts()) {
    EXPECT_EQ(DosErrString(entry.code), entry.text) << entry.code;
    EXPECT_NE(entry.text, "Unknown operating system error") << entry.code;
  }
  for (uint32_t unknown : {0u, 7u, 100000u}) {
    EXPECT_EQ(DosErrString(unknown), "Unknown operating system error") << unknown;
  }
  EXPECT_EQ(DosErrString(2), "File not found");
  EXPECT_EQ(DosErrString(5), "Access denied");
}

// raisedBy yields null when nothing was raised, and ASSERT_TRUE stops the test before such a
// pointer is used. The argument helper stores the function, the position and the value, and puts
// the function name into Description. The bound helper gives code 2 with the index in ArgValue.
// what() returns the description.
TEST_F(ErrorTest, RaiseHelpersFillTheErrorObject) {
  Ref<Error> arg = qvtest::raisedBy([] { raiseArgError("SUBSTR", 2, Usual("x")); });
  ASSERT_TRUE(arg);
  EXPECT_EQ(arg->GenCode, 1u);
  EXPECT_EQ(arg->FuncSym, Symbol("SUBSTR"));
  EXPECT_EQ(arg->ArgNum, 2u);
  EXPECT_EQ(arg->ArgValue.asString(), "x");
  EXPECT_NE(arg->Description.find("SUBSTR"), std::string::npos);

  Ref<Error> bound = qvtest::raisedBy([] { raiseBoundError("ADEL", 9); });
  ASSERT_TRUE(bound);
  EXPECT_EQ(bound->GenCode, 2u);
  EXPECT_EQ(bound->ArgValue.asLong(), 9);

  Ref<Error> generic =
      qvtest::raisedBy([] { raiseGeneric(host::GenCode::ZeroDivide, "Zero divide"); });
  ASSERT_TRUE(generic);
  EXPECT_EQ(generic->GenCode, 5u);
  EXPECT_STREQ(RaisedError(generic).what(), "Zero divide");
}

}  // namespace

namespace {

using namespace host;

// While reporter lives, get() yields that object. Once its last strong reference is gone, get()
// still returns an object-typed value, but its object is null.
TEST(ErrorMethodSelf, NamesItsObjectWithoutKeepingItAlive) {
  Ref<Error> error = Error::make(host::GenCode::Argument, "x");
  {
    Usual reporter(makeRef<Error>());  // any object will do
    error->MethodSelf = reporter;
    EXPECT_EQ(error->MethodSelf.get().identity(), reporter.identity());
  }
  const Usual gone = error->MethodSelf.get();
  EXPECT_TRUE(gone.isObject());
  EXPECT_EQ(gone.asObject(), nullptr);
}

}  // namespace
