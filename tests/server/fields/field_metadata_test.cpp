// FieldPos, FieldSym, FieldSpec, FieldInfo and __BuildDataField.
#include <gtest/gtest.h>

#include <vector>

#include "host/framework/data_field.h"
#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "host/value/convert.h"
#include "support/mem_table.h"
#include "support/settings_fixture.h"

namespace {

using host::Symbol;
using host::Usual;
using namespace qvtest;

using FieldMetadataTest = HostTest;

// The nil passed for every optional argument left out.
const Usual kNil;

// A table of five fields: NAME C 10, AGE N 3, PRICE N 8.2, BORN D, ACTIVE L.
Usual fiveFields() {
  return arr({field("NAME", "C", 10), field("AGE", "N", 3), field("PRICE", "N", 8, 2),
              field("BORN", "D", 8), field("ACTIVE", "L", 1)});
}

// Numbers count from 1, and 0 or 6 find nothing. Names are trimmed and matched without regard to
// case, so " age  " finds AGE.
TEST_F(FieldMetadataTest, FieldPosFindsFieldsByNumberNameOrSymbol) {
  Served s(fiveFields(), arr({}));
  struct Case {
    Usual field;
    uint32_t position;
  } cases[] = {
      {Usual(2), 2},
      {Usual(6), 0},
      {Usual(0), 0},
      {Usual(" age  "), 2},
      {Usual("NOSUCH"), 0},
      {Usual(""), 0},
      {Usual(Symbol("BORN")), 4},
      {Usual(Symbol()), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::Send(s.self(), "FieldPos", c.field).asInteger(), c.position);
  }
  EXPECT_TRUE(s.client->errors().empty()) << "a name no field has is not an error";
  // Only a nil designation is reported as a wrong field specification. Unknown names and numbers
  // just give 0.
  EXPECT_EQ(s.table->FieldPos(kNil), 0u);
  EXPECT_EQ(s.lastError().FuncSym, Symbol("FIELDPOS"));
  EXPECT_EQ(s.lastError().Description, "Wrong field specification.");
  EXPECT_EQ(s.lastError().Arg, "uField");
}

// Number 6 is past the five fields, so the answer is the empty symbol together with a code 1
// report.
TEST_F(FieldMetadataTest, FieldSymNamesTheField) {
  Served s(fiveFields(), arr({}));
  EXPECT_EQ(host::Send(s.self(), "FieldSym", 1).asSymbol(), Symbol("NAME"));
  EXPECT_EQ(s.table->FieldSym(Usual("price")), Symbol("PRICE"));
  EXPECT_EQ(s.table->FieldSym(Usual(6)), Symbol());
  EXPECT_EQ(s.lastError().FuncSym, Symbol("FIELDSYM"));
  EXPECT_EQ(s.lastError().GenCode, 1u);
  EXPECT_EQ(s.lastError().Description, "Wrong field specification.");
}

// The field object for PRICE is made on first request and kept. Asking by number 3 returns the
// very same object.
TEST_F(FieldMetadataTest, FieldSpecIsBuiltOnceAndDescribesTheField) {
  Served s(fiveFields(), arr({}));
  const Usual spec = host::Send(s.self(), "FieldSpec", "PRICE");
  ASSERT_TRUE(spec.isObject());
  EXPECT_EQ(host::IVarGet(spec, Symbol("Name")).asString(), "PRICE");
  EXPECT_EQ(host::IVarGet(spec, Symbol("ValType")).asString(), "N");
  EXPECT_EQ(host::IVarGet(spec, Symbol("Length")).asInteger(), 8);
  EXPECT_EQ(host::IVarGet(spec, Symbol("Decimals")).asInteger(), 2);
  EXPECT_EQ(s.table->FieldSpec(Usual(3)).identity(), spec.identity());
  // Slot 0 is NAME, which nothing asked for, so it is still nil.
  EXPECT_TRUE(s.table->aFieldObjects.asArray()[0].isNil()) << "only the fields asked for";
  EXPECT_TRUE(s.table->FieldSpec(Usual("NOSUCH")).isObject());
  // An unknown name yields an object value holding no object, and FieldSpec reports it.
  EXPECT_EQ(s.table->FieldSpec(Usual("NOSUCH")).asObject(), nullptr);
  EXPECT_EQ(s.lastError().FuncSym, Symbol("FIELDSPEC"));
  // A new structure makes new field objects.
  s.table->Zap();
  s.table->DbStruct(fiveFields());
  EXPECT_NE(s.table->FieldSpec(Usual(3)).identity(), spec.identity());
}

// For example "N 10" means a numeric answer printed as 10, and "!uField" means a nil answer with
// the report's argument named uField.
struct InfoCase {
  std::vector<Usual> args;
  const char* answer;  // ValType and text, or the error's argument name after "!"
};

// Kind 3 gives the length, 2 the type letter, 1 the name and 4 the decimals. Kinds 102 and 999
// give NIL without any report, while 6, the text "3" and the float 3.0 are refused as kinds.
TEST_F(FieldMetadataTest, FieldInfoAnswersItsKinds) {
  Served s(fiveFields(), arr({}));
  const InfoCase cases[] = {
      {{Usual(3), Usual("NAME")}, "N 10"},         {{Usual(2), Usual(2)}, "C N"},
      {{Usual(1), Usual(5)}, "C ACTIVE"},          {{Usual(4), Usual("PRICE")}, "N 2"},
      {{Usual(5), Usual("born")}, "C BORN"},       {{Usual(102), Usual(1)}, "U NIL"},
      {{Usual(999), Usual(1)}, "U NIL"},           {{Usual(6), Usual(1)}, "!kFieldInfoType"},
      {{Usual("3"), Usual(1)}, "!kFieldInfoType"}, {{Usual(3.0), Usual(1)}, "!kFieldInfoType"},
      {{Usual(3), Usual(9)}, "!uField"},           {{Usual(3)}, "!"},
  };
  for (const InfoCase& c : cases) {
    s.client->clear();
    std::vector<Usual> args = c.args;
    const Usual answer = host::Send(s.self(), Symbol("FieldInfo"), args);
    if (c.answer[0] == '!') {
      EXPECT_TRUE(answer.isNil());
      EXPECT_EQ(s.lastError().FuncSym, Symbol("FIELDINFO"));
      EXPECT_EQ(s.lastError().Arg, c.answer + 1);
      // With one argument the report names no argument, since the "!" has nothing after it, and
      // the description says the count is wrong.
      if (args.size() < 2) {
        EXPECT_EQ(s.lastError().Description, "Incorrect number of arguments.");
      }
    } else {
      EXPECT_EQ(std::string(1, host::ValType(answer)) + " " + host::toText(answer), c.answer);
      EXPECT_TRUE(s.client->errors().empty());
    }
  }
  // The answer takes the third argument's place; what was there is not read.
  Usual args[] = {Usual(1), Usual(1), Usual("RENAMED")};
  EXPECT_EQ(host::Send(s.self(), Symbol("FieldInfo"), args).asString(), "NAME");
  EXPECT_EQ(args[2].asString(), "NAME");
  // Writing the answer into the third argument does not rename the field.
  EXPECT_EQ(s.table->FieldSym(Usual(1)), Symbol("NAME"));
}

TEST_F(FieldMetadataTest, BuildDataFieldMakesANewFieldFromAStructureRow) {
  Served s(fiveFields(), arr({}));
  // The lower-case "c" in the structure row comes out as "C" in the new field's spec.
  const Usual made = host::Send(s.self(), "__BuildDataField", field("X", "c", 4));
  const host::DataField* f = host::ObjectAs<host::DataField>(made);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->NameSym(), Symbol("X"));
  EXPECT_EQ(host::IVarGet(f->oFieldSpec, Symbol("ValType")).asString(), "C");
  // A number that is no structure row yields a null object without a report, while a row holding
  // only a name is reported.
  EXPECT_EQ(s.table->BuildDataField(Usual(4)).asObject(), nullptr);
  EXPECT_TRUE(s.client->errors().empty());
  EXPECT_EQ(s.table->BuildDataField(arr({Usual("X")})).asObject(), nullptr);
  EXPECT_EQ(s.lastError().FuncSym, Symbol("__BUILDDATAFIELD"));
}

// A subclass whose __BuildDataField makes nothing: the field object cannot
// be built, which FieldSpec and FieldInfo kind 5 report.
class NoFields : public qv::qvMemTable {
 public:
  // Each request for a field object gets back a value that holds no object.
  Usual BuildDataField(const Usual&) override { return Usual::nullObject(); }
};

TEST_F(FieldMetadataTest, AFieldObjectThatCannotBeBuiltIsAFailure) {
  host::Ref<NoFields> t = host::makeRef<NoFields>();
  t->Init(fiveFields(), arr({}), kNil, kNil);
  auto client = RecordingClient::make();
  client->registerWith(Usual(t));
  // FieldSpec and FieldInfo kind 5 each report Failure (999), and the FIELDINFO report comes
  // second.
  EXPECT_EQ(t->FieldSpec(Usual(1)).asObject(), nullptr);
  Usual unused;
  EXPECT_TRUE(t->FieldInfo(Usual(5), Usual(1), unused).isNil());
  ASSERT_EQ(client->errors().size(), 2u);
  for (const Usual& e : client->errors()) {
    EXPECT_EQ(host::AsError(e)->GenCode, 999u);
    EXPECT_EQ(host::AsError(e)->Description, "Failure");
  }
  EXPECT_EQ(host::AsError(client->errors()[1])->FuncSym, Symbol("FIELDINFO"));
  // Kind 3 reads the length from the structure, so it still answers 10 without a field object.
  EXPECT_EQ(t->FieldInfo(Usual(3), Usual(1), unused).asInteger(), 10);
  t->Close();
}

}  // namespace
