// FieldSpec: the description of one field (name, type letter, length,
// decimals) that data-aware controls use for validation and display.
//
// Built as FieldSpec{name, type letter, length, decimals}. Validation is kept
// simple, since the servers validate their structures themselves:
//   name      a SYMBOL, a STRING or a HyperLabel (required)
//   type      a one-letter STRING, any ASCII letter, stored upper-case; the
//             letters servers use are C M D L N O U
//   length    an integral number 0 .. 4294967295; NIL gives 0
//   decimals  the same; NIL gives 0
// Anything else raises an argument error (generic code 1) naming
// FIELDSPEC:INIT and the argument.
//
// Late binding: class "FieldSpec", method Init 4; accesses Name (text),
// NameSym, HyperLabel, ValType (the letter), Length, Decimals and UsualType
// (the UsualType code of the field's values: 7 for C and M, 2 for D, 8 for L,
// 3 for N, 6 for O, 0 for U and other letters).
//
// Objects are owned through Ref/Usual (host/value/object.h).
#pragma once

#include <cstdint>
#include <string>

#include "host/framework/hyper_label.h"

namespace host {

class FieldSpec : public Object {
 public:
  static const ClassInfo& Class();
  // REQUIRES: `type` is an upper-case ASCII letter.
  static Ref<FieldSpec> make(Symbol name, char type, uint32_t length, uint32_t decimals);

  // An empty FieldSpec, for creation by name before Init.
  FieldSpec();

  Usual oHyperLabel;    // the label of the name (a HyperLabel)
  std::string ValType;  // one upper-case letter
  uint32_t Length = 0;
  uint32_t Decimals = 0;

  Symbol NameSym() const noexcept;
  UsualType ValueType() const noexcept;

 protected:
  ~FieldSpec() override = default;
};

}  // namespace host
