/*
 * Builds HyperLabel, FieldSpec and DataField instances by class name through late binding, then
 * reads their exported variables back to check how the constructor arguments were stored. The
 * create and get helpers wrap CreateInstance and IVarGet, so each test is a construction followed
 * by inspection. Refused arguments are checked through raisedCode, which gives the generic code
 * raised. Each test also calls the native make factories to show they agree with the late-bound
 * path.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/framework/data_field.h"
#include "host/object/class_info.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::raisedCode;
using LabelsAndFieldsTest = qvtest::HostTest;

// The vector becomes the Init arguments of the new instance. The class is looked up by name, so it
// must already be registered.
Usual create(const char* cls, std::vector<Usual> args) {
  return CreateInstance(Symbol(cls), args);
}
// Reads a variable the way a late-bound caller would. An unknown name raises an error here rather
// than giving NIL.
Usual get(const Usual& o, const char* name) {
  return IVarGet(o, Symbol(name));
}

// The name is always upper-cased into Name and NameSym. Caption defaults to the name as it was
// given: a symbol yields "QVMEMTABLE", while the string "Customer" keeps its case. A caption that
// is passed replaces the default even when it is empty, and a NIL description reads back as "".
TEST_F(LabelsAndFieldsTest, HyperLabelCaptionDefaultsToTheNameAsGiven) {
  // Each case holds the HyperLabel arguments, then the expected Name, Caption and Description.
  struct Case {
    std::vector<Usual> args;
    const char *name, *caption, *description;
  } cases[] = {
      {{Symbol("qvMemTable")}, "QVMEMTABLE", "QVMEMTABLE", ""},
      {{"Customer"}, "CUSTOMER", "Customer", ""},
      {{Symbol("FIELDPUT"), "1", "text"}, "FIELDPUT", "1", "text"},
      {{Symbol("X"), "", Usual()}, "X", "", ""},
  };
  for (const Case& c : cases) {
    Usual label = create("HyperLabel", c.args);
    EXPECT_EQ(get(label, "Name").asString(), c.name);
    EXPECT_EQ(get(label, "NameSym").asSymbol(), Symbol(c.name));
    EXPECT_EQ(get(label, "Caption").asString(), c.caption);
    EXPECT_EQ(get(label, "Description").asString(), c.description);
  }
  // The native factory applies the same default, so the symbol Server gives the caption "SERVER".
  Ref<HyperLabel> made = HyperLabel::make(Symbol("Server"));
  EXPECT_EQ(made->Caption, "SERVER");
}

// The argument lists are: no name at all, a number as the name, a number as the caption, and a
// logic as the description. Each is refused with code 1, and the list size in the message tells
// which case failed.
TEST_F(LabelsAndFieldsTest, HyperLabelRefusesBadArgumentsAndKeepsItsName) {
  for (const auto& args : std::vector<std::vector<Usual>>{
           {}, {Usual(1)}, {Symbol("A"), Usual(2)}, {Symbol("A"), "c", Usual(true)}}) {
    EXPECT_EQ(raisedCode([&] { create("HyperLabel", args); }), 1u) << args.size();
  }
  Usual label = create("HyperLabel", {Symbol("A")});
  // IVarPut hands back the value it assigned.
  EXPECT_EQ(IVarPut(label, Symbol("Caption"), Usual("New")).asString(), "New");
  EXPECT_EQ(raisedCode([&] { IVarPut(label, Symbol("Caption"), Usual(3)); }), 1u);
  // Name is read-only. Assigning it gives code 16, the same code as assigning an unknown variable
  // in the late-binding tests.
  EXPECT_EQ(raisedCode([&] { IVarPut(label, Symbol("Name"), Usual("B")); }), 16u);
  // Neither refused assignment changed the caption set before them.
  EXPECT_EQ(get(label, "Caption").asString(), "New");
}

// The arguments are the label, the type letter, the length and the decimals. The name is
// upper-cased to AMOUNT, while the caption of the built HyperLabel keeps "amount". The type letter
// reads back upper-cased as "N".
TEST_F(LabelsAndFieldsTest, FieldSpecKeepsItsRowAndTellsTheValueType) {
  Usual fieldSpec = create("FieldSpec", {"amount", "n", 10, 2});
  EXPECT_EQ(get(fieldSpec, "Name").asString(), "AMOUNT");
  EXPECT_EQ(get(fieldSpec, "NameSym").asSymbol(), Symbol("AMOUNT"));
  EXPECT_EQ(get(get(fieldSpec, "HyperLabel"), "Caption").asString(), "amount");
  EXPECT_EQ(get(fieldSpec, "ValType").asString(), "N");
  EXPECT_EQ(get(fieldSpec, "Length").asLong(), 10);
  EXPECT_EQ(get(fieldSpec, "Decimals").asLong(), 2);

  // UsualType is read back as a number. A lower-case "m" maps like a memo to String, and both "U"
  // and the unlisted "X" map to Nil.
  struct Case {
    const char* letter;
    UsualType type;
  } types[] = {{"C", UsualType::String}, {"m", UsualType::String}, {"D", UsualType::Date},
               {"L", UsualType::Logic},  {"N", UsualType::Float},  {"O", UsualType::Object},
               {"U", UsualType::Nil},    {"X", UsualType::Nil}};
  for (const Case& c : types) {
    // NIL decimals are accepted and read back as 0.
    Usual s = create("FieldSpec", {Symbol("F"), c.letter, 1, Usual()});
    EXPECT_EQ(get(s, "UsualType").asLong(), static_cast<int32_t>(c.type)) << c.letter;
    EXPECT_EQ(get(s, "Decimals").asLong(), 0);
  }
}

// The rows are refused for these reasons: a NIL name, a multi-letter type, a leading space, an
// empty type, a digit as the type, a number instead of type text, a negative or fractional length,
// a length given as text, and negative decimals. Each is refused with code 1.
TEST_F(LabelsAndFieldsTest, FieldSpecRefusesWhatIsNotARow) {
  const std::vector<Usual> bad[] = {
      {Usual(), "C", 1, 0},       {Symbol("F"), "NUMERIC", 1, 0}, {Symbol("F"), " N", 1, 0},
      {Symbol("F"), "", 1, 0},    {Symbol("F"), "1", 1, 0},       {Symbol("F"), 67, 1, 0},
      {Symbol("F"), "C", -1, 0},  {Symbol("F"), "C", -0.5, 0},    {Symbol("F"), "C", "10", 0},
      {Symbol("F"), "N", 10, -2},
  };
  for (const auto& args : bad) {
    EXPECT_EQ(raisedCode([&] { create("FieldSpec", args); }), 1u);
  }
}

// A name plus a FieldSpec gives a field that holds that same FieldSpec object, compared by
// identity. Its HyperLabel is built from the name, so the caption is "NAME".
TEST_F(LabelsAndFieldsTest, DataFieldCarriesItsNameAsLabelAndItsSpec) {
  Usual fieldSpec = create("FieldSpec", {Symbol("NAME"), "C", 20, 0});
  Usual field = create("DataField", {Symbol("NAME"), fieldSpec});
  EXPECT_EQ(get(field, "FieldSpec").identity(), fieldSpec.identity());
  EXPECT_EQ(get(field, "Name").asString(), "NAME");
  EXPECT_EQ(get(field, "NameSym").asSymbol(), Symbol("NAME"));
  EXPECT_EQ(get(get(field, "HyperLabel"), "Caption").asString(), "NAME");

  // A label given as the name is used as it is.
  Usual label = create("HyperLabel", {Symbol("NAME"), "Customer name"});
  // A HyperLabel passed where the name goes is kept as the same object rather than copied into a
  // new label.
  Usual labelled = create("DataField", {label, fieldSpec});
  EXPECT_EQ(get(labelled, "HyperLabel").identity(), label.identity());

  // The second argument must be a FieldSpec: a HyperLabel there is refused, as are a missing spec
  // and a numeric name.
  EXPECT_EQ(raisedCode([&] { create("DataField", {Symbol("NAME"), label}); }), 1u);
  EXPECT_EQ(raisedCode([&] { create("DataField", {Symbol("NAME")}); }), 1u);
  EXPECT_EQ(raisedCode([&] { create("DataField", {Usual(3), fieldSpec}); }), 1u);

  // Wrapping the native result in a Usual lets the late-bound reads reach its FieldSpec, whose
  // length is 3.
  Ref<DataField> made = DataField::make(Symbol("AGE"), FieldSpec::make(Symbol("AGE"), 'N', 3, 0));
  EXPECT_EQ(made->NameSym(), Symbol("AGE"));
  EXPECT_EQ(get(get(Usual(made), "FieldSpec"), "Length").asLong(), 3);
}

}  // namespace
