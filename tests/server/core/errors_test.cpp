// The one error path: Error, the status label, ErrInfo and Status, and who
// hears a report.
#include <gtest/gtest.h>

#include <functional>

#include "host/error/error_block.h"
#include "host/framework/hyper_label.h"
#include "host/object/class_info.h"
#include "support/mem_table.h"
#include "support/raised.h"
#include "support/server_probe.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using ErrorsTest = HostTest;

// A client whose Error runs a test's own code.
class ActingClient : public host::Object {
 public:
  // The class is registered once, in the function-local static. Notify always answers true, and
  // Error hands its one argument to the instance's stored function.
  static const host::ClassInfo& Class() {
    static host::ClassInfo& c =
        host::RegisterClass("ErrorsTestActingClient", nullptr)
            .method("Notify", 2, [](host::Object&, host::CallArgs&) { return Usual(true); })
            .method("Error", 1, [](host::Object& o, host::CallArgs& a) {
              return static_cast<ActingClient&>(o).onError(a[0]);
            });
    return c;
  }
  explicit ActingClient(std::function<Usual(const Usual&)> onError)
      : Object(Class()), onError(std::move(onError)) {}
  // Whatever this returns becomes the Error method's answer to the server.
  std::function<Usual(const Usual&)> onError;
};

// An unknown field makes FIELDGET answer NIL and record every part of the report, including the
// argument and the server that raised it.
TEST_F(ErrorsTest, AReportShowsUntilTheNextOperation) {
  Served s;
  EXPECT_TRUE(s.table->FIELDGET(Usual("NOPE")).isNil());
  const host::Error& e = s.lastError();
  EXPECT_EQ(e.FuncSym, Symbol("FIELDGET"));
  EXPECT_EQ(e.GenCode, 1u);
  EXPECT_EQ(e.Description, "Wrong field specification.");
  EXPECT_EQ(e.Arg, "uField");
  EXPECT_EQ(e.ArgValue.asString(), "NOPE");
  EXPECT_EQ(e.MethodSelf.get().identity(), s.self().identity());

  const Usual reported = s.client->errors().back();
  // ErrInfo is the very object the client received, not a copy.
  EXPECT_EQ(host::IVarGet(s.self(), Symbol("ErrInfo")).identity(), reported.identity());
  const Usual status = host::IVarGet(s.self(), Symbol("Status"));
  const auto* label = host::ObjectAs<host::HyperLabel>(status);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->NameSym, Symbol("FIELDGET"));
  EXPECT_EQ(label->Caption, "1");
  // "\\n" puts a backslash and n into the text, not a line break; the text runs server class,
  // label caption, code name and number, then the description.
  EXPECT_EQ(label->Description,
            "QVMEMTABLE: QVMEMTABLE\\n- Argument error (1)\\n\\n Wrong field specification.");

  // Reading a property leaves the report in place; the next operation clears it.
  s.table->LastRec();
  s.table->Used();
  EXPECT_TRUE(Probe::errorFlag(*s.table));
  EXPECT_TRUE(s.table->GoTop());
  EXPECT_FALSE(Probe::errorFlag(*s.table));
  EXPECT_EQ(s.table->ErrInfo().asObject(), nullptr);
  EXPECT_EQ(s.table->Status().asObject(), nullptr);
  EXPECT_EQ(Probe::lastError(*s.table).identity(), reported.identity());  // kept until Commit
  s.table->Commit();
  EXPECT_EQ(Probe::lastError(*s.table).asObject(), nullptr);
}

// With general code None the caption is "0". The label caption and SubCodeText go on the first
// line, OsCode 2 adds the system error text with "(2)", and the empty description adds nothing
// after it.
TEST_F(ErrorsTest, TheStatusTextCarriesEveryPartOfTheError) {
  Served s;
  host::ObjectAs<host::HyperLabel>(s.table->oServerLabel)->Caption = "Customers";
  auto e = host::Error::make(host::GenCode::None, "");
  e->OsCode = 2;
  e->SubCodeText = "sub";
  s.table->Error(Usual(e), Symbol("COPYDB"));
  EXPECT_EQ(s.lastError().FuncSym, Symbol("COPYDB"));
  const auto* label = host::ObjectAs<host::HyperLabel>(s.table->uServerStatus);
  EXPECT_EQ(label->Caption, "0");
  EXPECT_EQ(label->Description,
            "QVMEMTABLE: Customers (sub)\\n- " + std::string(host::DosErrString(2)) + " (2)");
}

// A plain string turns into general code 53, and an empty method symbol is recorded as UNKNOWN.
TEST_F(ErrorsTest, SomethingThatIsNotAnErrorBecomesCode53) {
  Served s;
  s.table->Error(Usual("oops"), Symbol());
  EXPECT_EQ(s.lastError().GenCode, 53u);
  EXPECT_EQ(s.lastError().Description, "Bad error object, Valtype=");
  EXPECT_EQ(s.lastError().FuncSym, Symbol("UNKNOWN"));
  // By name the method symbol may be left out.
  host::Send(s.self(), "Error", Usual(7));
  EXPECT_EQ(s.lastError().FuncSym, Symbol("UNKNOWN"));
  EXPECT_EQ(s.client->errors().size(), 2u);

  // A status label for no error at all.
  const Usual label = host::Send(s.self(), "__GenerateStatusHL", Usual::nullObject());
  EXPECT_EQ(host::ObjectAs<host::HyperLabel>(label)->Caption, "53");
  EXPECT_EQ(host::AsError(s.table->ErrInfo())->FuncSym, Symbol("UNKNOWN"));
}

// Only the first registered client is looked at: if it has an Error method it alone answers; if
// not, the second is skipped too and the global block answers.
TEST_F(ErrorsTest, OnlyTheFirstClientWithAnErrorMethodIsAsked) {
  struct Case {
    bool firstHasError;
    size_t firstGets, secondGets, blockGets;
  } cases[] = {{true, 1, 0, 0}, {false, 0, 0, 1}};
  for (const Case& c : cases) {
    ErrorBlockRecorder block(Usual("from block"));
    auto t = table(standardStructure(), standardRows());
    auto first = RecordingClient::make(c.firstHasError ? RecordingClient::ErrorMethod::Present
                                                       : RecordingClient::ErrorMethod::Absent);
    auto second = RecordingClient::make();
    first->registerWith(t.self());
    second->registerWith(t.self());
    first->answerError(Usual("from client"));
    const Usual answer =
        t->Error(Usual(host::Error::make(host::GenCode::Argument, "x")), Symbol("GOTO"));
    EXPECT_EQ(first->errors().size(), c.firstGets);
    EXPECT_EQ(second->errors().size(), c.secondGets);
    EXPECT_EQ(block.seen.size(), c.blockGets);
    EXPECT_EQ(answer.asString(), c.firstHasError ? "from client" : "from block");
  }
}

// With no client the default error block raises. The flag is already set, so the report was stored
// before the raise left the call.
TEST_F(ErrorsTest, WithoutClientsTheDefaultBlockRaisesToTheCaller) {
  auto t = table(standardStructure(), standardRows());
  const auto e = raisedBy([&] { t->Skip(Usual("x")); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->FuncSym, Symbol("SKIP"));
  EXPECT_EQ(e->Arg, "nRecordCount");
  EXPECT_TRUE(Probe::errorFlag(*t));  // the report was recorded before it was raised
}

// The client's Error makes a second table fail. A flag shared by all instances routes that nested
// report straight to the block: the client is called once, the other table keeps no flag or
// status, and the first keeps its FIELDGET report.
TEST_F(ErrorsTest, AReportDuringAClientsErrorGoesStraightToTheBlock) {
  ErrorBlockRecorder block;
  auto t = table(standardStructure(), standardRows());
  auto other = table(standardStructure(), standardRows());
  int calls = 0;
  auto client = host::makeRef<ActingClient>([&](const Usual&) {
    ++calls;
    other->FIELDGET(Usual(99));  // another instance: the flag is library-wide
    return Usual();
  });
  host::Send(t.self(), "RegisterClient", Usual(client));
  host::Send(other.self(), "RegisterClient", Usual(client));

  t->FIELDGET(Usual(0));
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(block.seen.size(), 1u);
  const host::Error& nested = *host::AsError(block.seen[0]);
  EXPECT_EQ(nested.Description, "Wrong field specification.");
  EXPECT_EQ(nested.MethodSelf.get().identity(), other.self().identity());
  EXPECT_FALSE(Probe::errorFlag(*other));
  EXPECT_TRUE(other->uServerStatus.isNil());
  EXPECT_EQ(host::AsError(t->ErrInfo())->FuncSym, Symbol("FIELDGET"));
}

// The first report escapes the client as a raise. Since the second still reaches the client, the
// flag set during a client's Error is cleared even when that call raises.
TEST_F(ErrorsTest, TheReentryFlagFallsAlsoWhenAClientsErrorRaises) {
  auto t = table(standardStructure(), standardRows());
  bool raise = true;
  int calls = 0;
  auto client = host::makeRef<ActingClient>([&](const Usual& e) -> Usual {
    ++calls;
    if (raise) host::Raise(host::Ref<host::Error>(host::AsError(e)));
    return Usual();
  });
  host::Send(t.self(), "RegisterClient", Usual(client));
  // The client's error leaves its late-bound Error call through the default
  // error block, which raises it on to the caller.
  EXPECT_EQ(raisedCode([&] { t->GoTo(Usual("x")); }), 1u);
  raise = false;
  t->GoTo(Usual("y"));
  EXPECT_EQ(calls, 2);  // the second report reached the client again
}

}  // namespace
