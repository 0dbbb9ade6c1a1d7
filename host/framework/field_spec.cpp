/*
 * Implements FieldSpec: the late-bound class, its Init, the C++ constructor and make. Init
 * validates all four arguments through the helpers above it before storing any of them. make
 * trusts its caller and only asserts the letter. ValueType maps the stored letter to the code that
 * the UsualType access reports.
 */
#include "host/framework/field_spec.h"

#include <cassert>

#include "host/object/binding.h"
#include "host/value/ascii.h"
#include "host/value/raise.h"

namespace host {

namespace {

constexpr std::string_view kInit = "FIELDSPEC:INIT";

FieldSpec& fieldSpecOf(Object& o) {
  return static_cast<FieldSpec&>(o);
}

// Accepts exactly one ASCII letter and stores it upper-case, so "n" becomes "N". "", "NU" and "1"
// raise as argument 2.
std::string typeArg(const Usual& v) {
  if (!v.isString() || v.asString().size() != 1 || !isAsciiLetter(v.asString()[0])) {
    raiseArgError(kInit, 2, v);
  }
  return upperAscii(v.asString());
}

uint32_t sizeArg(const Usual& v, uint32_t argNum) {
  // NIL means 0. Any other value is converted by ToUnsignedArg, which is given argNum so that
  // length (3) and decimals (4) are told apart.
  return v.isNil() ? 0 : ToUnsignedArg(v, kInit, argNum);
}

// FieldSpec{name, type letter, length, decimals}. Every argument is checked
// before the first one is stored, so a refused Init leaves the FieldSpec as it was.
Usual init(Object& o, CallArgs& a) {
  Ref<HyperLabel> label = LabelArg(a[0], kInit, 1);
  std::string type = typeArg(a[1]);
  const uint32_t length = sizeArg(a[2], 3);
  const uint32_t decimals = sizeArg(a[3], 4);
  FieldSpec& s = fieldSpecOf(o);
  s.oHyperLabel = Usual(label);
  s.ValType = std::move(type);
  s.Length = length;
  s.Decimals = decimals;
  return Usual(Ref<FieldSpec>(&s));
}

}  // namespace

const ClassInfo& FieldSpec::Class() {
  static ClassInfo& c = []() -> ClassInfo& {
    ClassInfo& info =
        RegisterClass("FieldSpec", nullptr, [] { return ObjectRef(new FieldSpec()); });
    info.method("Init", 4, init)
        .access("Name", [](Object& o) { return Usual(fieldSpecOf(o).NameSym().name()); })
        .access("NameSym", [](Object& o) { return Usual(fieldSpecOf(o).NameSym()); })
        .access("UsualType",
                [](Object& o) { return Usual(static_cast<int32_t>(fieldSpecOf(o).ValueType())); });
    BindAccess<"HyperLabel", &FieldSpec::oHyperLabel>(info);
    BindAccess<"ValType", &FieldSpec::ValType>(info);
    BindAccess<"Length", &FieldSpec::Length>(info);
    BindAccess<"Decimals", &FieldSpec::Decimals>(info);
    return info;
  }();
  return c;
}

FieldSpec::FieldSpec() : Object(Class()), oHyperLabel(Usual::nullObject()) {}

Ref<FieldSpec> FieldSpec::make(Symbol name, char type, uint32_t length, uint32_t decimals) {
  // Init upper-cases the letter, but make stores it as given, so the caller must pass it
  // upper-case.
  assert(type >= 'A' && type <= 'Z');
  Ref<FieldSpec> s = makeRef<FieldSpec>();
  s->oHyperLabel = Usual(HyperLabel::make(name));
  s->ValType = std::string(1, type);
  s->Length = length;
  s->Decimals = decimals;
  return s;
}

Symbol FieldSpec::NameSym() const noexcept {
  const HyperLabel* label = ObjectAs<HyperLabel>(oHyperLabel);
  return label ? label->NameSym : Symbol();
}

UsualType FieldSpec::ValueType() const noexcept {
  // Only the first letter counts. An empty ValType, as a default-constructed FieldSpec has, reads
  // as ' ' and so maps to Nil, like 'U' or any unlisted letter.
  switch (ValType.empty() ? ' ' : ValType[0]) {
    case 'C':
    case 'M':
      return UsualType::String;
    case 'D':
      return UsualType::Date;
    case 'L':
      return UsualType::Logic;
    case 'N':
      return UsualType::Float;
    case 'O':
      return UsualType::Object;
    default:
      return UsualType::Nil;
  }
}

}  // namespace host
