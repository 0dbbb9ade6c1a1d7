// DataField: a field as data-aware controls see it, a label and a FieldSpec.
//
// Built as DataField{name, FieldSpec}. The name (a SYMBOL, a STRING or a
// HyperLabel) becomes the field's label, whose caption defaults to the name;
// the second argument must be a FieldSpec. Anything else raises an argument
// error (generic code 1) naming DATAFIELD:INIT and the argument.
//
// Late binding: class "DataField", method Init 2; accesses Name (text),
// NameSym, HyperLabel and FieldSpec.
//
// Objects are owned through Ref/Usual (host/value/object.h).
#pragma once

#include "host/framework/field_spec.h"
#include "host/framework/hyper_label.h"

namespace host {

class DataField : public Object {
 public:
  static const ClassInfo& Class();
  static Ref<DataField> make(Symbol name, Ref<FieldSpec> fieldSpec);

  // An empty field, for creation by name before Init.
  DataField();

  Usual oHyperLabel;  // a HyperLabel carrying the field's name
  Usual oFieldSpec;   // a FieldSpec

  Symbol NameSym() const noexcept;

 protected:
  ~DataField() override = default;
};

}  // namespace host
