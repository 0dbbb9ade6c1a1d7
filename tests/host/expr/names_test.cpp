// Name resolution: block parameters, fields of the field context, FIELD->,
// sends to servers, the context functions and the field-number cache.
#include <gtest/gtest.h>

#include "expr_test_util.h"
#include "host/expr/field_context.h"
#include "row_server.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::evalText;
using qvtest::raisedBy;
using qvtest::raisedCode;
using qvtest::RowServer;

// The fixture provides two rows, smith 42 and jones 25. server_ is declared before self_, so self_
// wraps the already built server and can be passed to blocks as a value.
class NamesTest : public qvtest::HostTest {
 protected:
  static Ref<RowServer> people() {
    return RowServer::make({"NAME", "AGE"},
                           ArrayData::of({Usual(ArrayData::of({Usual("smith"), Usual(42)})),
                                          Usual(ArrayData::of({Usual("jones"), Usual(25)}))}));
  }
  Ref<RowServer> server_ = people();
  Usual self_{server_};
};

// FieldContextScope makes server_ the context, so bare names, FIELD-> and _field-> read fields of
// its current record, in any case. Str(42, 3) is " 42". Setting recNo to 2 makes the next
// evaluation read jones.
TEST_F(NamesTest, BareNamesReadFieldsOfTheContext) {
  FieldContextScope scope(server_.get());
  EXPECT_EQ(evalText("UPPER(NAME)").asString(), "SMITH");
  EXPECT_EQ(evalText("name + Str(age, 3)").asString(), "smith 42");
  EXPECT_EQ(evalText("FIELD->NAME").asString(), "smith");
  EXPECT_EQ(evalText("_field->Age").asLong(), 42);
  // The form of an order key: the server is passed, the names still resolve.
  EXPECT_EQ(evalText("{|Server| UPPER(NAME)}", {self_}).asString(), "SMITH");
  server_->recNo = 2;
  EXPECT_EQ(evalText("NAME").asString(), "jones");
}

// A parameter named like a field hides that field for a bare name, but FIELD-> always reads the
// field. The inner block returns the captured parameter 1, not the field's 42.
TEST_F(NamesTest, ParametersShadowFieldsAndFieldArrowDoesNot) {
  FieldContextScope scope(server_.get());
  EXPECT_EQ(evalText("{|Name| Name}", {Usual("param")}).asString(), "param");
  EXPECT_EQ(evalText("{|Name| FIELD->Name}", {Usual("param")}).asString(), "smith");
  EXPECT_EQ(evalText("{|age| {|| age}}", {Usual(1)}).type(), UsualType::CodeBlock);
  EXPECT_EQ(evalText("Eval({|age| Eval({|| age})}, 1)").asLong(), 1);
}

// With no context, a bare name raises code 14 naming the variable, and FIELD-> raises 15. A scope
// given a null pointer counts as no context.
TEST_F(NamesTest, WithoutContextNamesAndAliasesFailClearly) {
  Ref<Error> bare = raisedBy([] { evalText("UPPER(NAME)"); });
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->GenCode, 14u);
  EXPECT_NE(bare->Description.find("NAME"), std::string::npos) << bare->Description;
  EXPECT_EQ(raisedCode([] { evalText("FIELD->NAME"); }), 15u);
  // A null context is no context.
  FieldContextScope none(nullptr);
  EXPECT_EQ(raisedCode([] { evalText("NAME"); }), 14u);
}

// With a context, a name that is not a field also raises 14, both bare and after FIELD->.
TEST_F(NamesTest, UnknownFieldIsVariableDoesNotExist) {
  FieldContextScope scope(server_.get());
  Ref<Error> e = raisedBy([] { evalText("SALARY > 0"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GenCode, 14u);
  EXPECT_NE(e->Description.find("SALARY"), std::string::npos) << e->Description;
  EXPECT_EQ(raisedCode([] { evalText("FIELD->SALARY"); }), 14u);
}

// Scopes stack: the innermost one is used while it lives, and the outer one returns when it ends.
// A scope left through an exception also restores the context before it. After the last scope
// ends, there is no context.
TEST_F(NamesTest, ContextScopesNestAndRestoreOnEveryWayOut) {
  Ref<RowServer> other =
      RowServer::make({"NAME"}, ArrayData::of({Usual(ArrayData::of({Usual("inner")}))}));
  const Usual block(Compile("NAME"));
  {
    FieldContextScope outer(server_.get());
    {
      FieldContextScope inner(other.get());
      EXPECT_EQ(Eval(block).asString(), "inner");
    }
    EXPECT_EQ(Eval(block).asString(), "smith");
    try {
      FieldContextScope failing(other.get());
      evalText("1 / 0");
    } catch (const RaisedError&) {
    }
    EXPECT_EQ(CurrentFieldContext(), server_.get());
  }
  EXPECT_EQ(CurrentFieldContext(), nullptr);
}

// s: sends to the server passed in. A send can read a field, assign one and then read it back, or
// call FIELDGET and RecNo. An unknown field raises 16, and an unknown method raises 13.
TEST_F(NamesTest, SendsReachServersByName) {
  // No context needed: the server is a parameter.
  const Usual key(Compile("{|Server| UPPER(Server:NAME)}"));
  EXPECT_EQ(Eval(key, self_).asString(), "SMITH");
  EXPECT_EQ(evalText("{|s| s:name := 'brown', s:NAME}", {self_}).asString(), "brown");
  EXPECT_EQ(evalText("{|s| s:FIELDGET(2)}", {self_}).asLong(), 42);
  EXPECT_EQ(evalText("{|s| s:RecNo}", {self_}).asLong(), 1);
  EXPECT_EQ(raisedCode([&] { evalText("{|s| s:NoSuchField}", {self_}); }), 16u);
  EXPECT_EQ(raisedCode([&] { evalText("{|s| s:NoSuchMethod()}", {self_}); }), 13u);
}

// deleted is indexed from 0 while recNo counts from 1, so deleted[1] marks the second record;
// Deleted() is false at record 1 and true at record 2. FieldGet needs a number and FieldPos needs
// text; any other kind raises code 1.
TEST_F(NamesTest, ContextFunctionsActOnTheContextServer) {
  server_->deleted[1] = true;
  FieldContextScope scope(server_.get());
  struct Case {
    const char* text;
    Usual want;
  } cases[] = {
      {"RecNo()", Usual(1)},
      {"RecCount()", Usual(2)},
      {"LastRec()", Usual(2)},
      {"Deleted()", Usual(false)},
      {"EOF()", Usual(false)},
      {"BOF()", Usual(false)},
      {"Found()", Usual(true)},
      {"FieldGet(2)", Usual(42)},
      {"FieldPos('age')", Usual(2)},
      {"FieldPos('none')", Usual(0)},
      {"FieldName(1)", Usual("NAME")},
      {"AGE > 30 .AND. !Deleted()", Usual(true)},
      {"'MIT' $ UPPER(NAME)", Usual(true)},
  };
  // The failure message evaluates the text a second time, but only when the check fails.
  for (const auto& c : cases) {
    EXPECT_TRUE(qvtest::sameValue(evalText(c.text), c.want))
        << c.text << ": " << qvtest::describe(evalText(c.text));
  }
  server_->recNo = 2;
  EXPECT_FALSE(evalText("AGE > 30 .AND. !Deleted()").asLogic());
  EXPECT_TRUE(evalText("Deleted()").asLogic());
  EXPECT_EQ(raisedCode([] { evalText("FieldGet('NAME')"); }), 1u);
  EXPECT_EQ(raisedCode([] { evalText("FieldPos(1)"); }), 1u);
}

// Each of the block's two NAME nodes looks up its field number once and caches it, so 100
// evaluations cost 2 FieldPos calls. The cached number is tied to its server and to that server's
// structure. On swapped, NAME is field 2. After rename on server_, NAME is field 2 of the same
// unchanged row, so it reads 42.
TEST_F(NamesTest, FieldNumbersAreResolvedOncePerServerAndStructure) {
  const Usual block(Compile("NAME + '/' + NAME"));
  FieldContextScope scope(server_.get());
  for (int i = 0; i < 100; ++i) Eval(block);
  // One lookup per node, not per evaluation.
  EXPECT_EQ(server_->fieldPosCalls, 2);

  // Another server with the names in another order resolves anew.
  Ref<RowServer> swapped = RowServer::make(
      {"AGE", "NAME"}, ArrayData::of({Usual(ArrayData::of({Usual(7), Usual("other")}))}));
  {
    FieldContextScope inner(swapped.get());
    EXPECT_EQ(Eval(block).asString(), "other/other");
  }
  EXPECT_EQ(Eval(block).asString(), "smith/smith");

  // A changed structure resolves anew on the same server.
  const Usual name(Compile("NAME"));
  EXPECT_EQ(Eval(name).asString(), "smith");
  server_->rename({"AGE", "NAME"});
  EXPECT_EQ(Eval(name).asLong(), 42);
}

}  // namespace
