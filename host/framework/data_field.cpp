/*
 * Implements DataField, an object that pairs a HyperLabel with a FieldSpec. C++ code builds one
 * with make. Late binding first creates an empty one through the registered factory and then calls
 * Init. Init turns the name into a label with LabelArg and refuses a second argument that is not a
 * FieldSpec.
 */
#include "host/framework/data_field.h"

#include "host/object/binding.h"
#include "host/value/raise.h"

namespace host {

namespace {

DataField& field(Object& o) {
  return static_cast<DataField&>(o);
}

// DataField{name, FieldSpec}; both are checked before either is stored.
Usual init(Object& o, CallArgs& a) {
  constexpr std::string_view kInit = "DATAFIELD:INIT";
  Ref<HyperLabel> label = LabelArg(a[0], kInit, 1);
  if (!ObjectAs<FieldSpec>(a[1])) raiseArgError(kInit, 2, a[1]);
  field(o).oHyperLabel = Usual(label);
  field(o).oFieldSpec = a[1];
  return Usual(Ref<DataField>(&field(o)));
}

}  // namespace

const ClassInfo& DataField::Class() {
  // Registration runs once, on the first call. The default constructor calls Class(), so building
  // any DataField registers the class.
  static ClassInfo& c = []() -> ClassInfo& {
    ClassInfo& info =
        RegisterClass("DataField", nullptr, [] { return ObjectRef(new DataField()); });
    info.method("Init", 2, init)
        .access("Name", [](Object& o) { return Usual(field(o).NameSym().name()); })
        .access("NameSym", [](Object& o) { return Usual(field(o).NameSym()); });
    BindAccess<"HyperLabel", &DataField::oHyperLabel>(info);
    BindAccess<"FieldSpec", &DataField::oFieldSpec>(info);
    return info;
  }();
  return c;
}

DataField::DataField()
    : Object(Class()), oHyperLabel(Usual::nullObject()), oFieldSpec(Usual::nullObject()) {}

Ref<DataField> DataField::make(Symbol name, Ref<FieldSpec> fieldSpec) {
  assert(fieldSpec);
  Ref<DataField> f = makeRef<DataField>();
  f->oHyperLabel = Usual(HyperLabel::make(name));
  f->oFieldSpec = Usual(fieldSpec);
  return f;
}

// Gives an empty Symbol when oHyperLabel holds no HyperLabel, as between the default constructor
// and Init.
Symbol DataField::NameSym() const noexcept {
  const HyperLabel* label = ObjectAs<HyperLabel>(oHyperLabel);
  return label ? label->NameSym : Symbol();
}

}  // namespace host
