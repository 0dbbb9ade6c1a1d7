// The field types: one table, one entry per type letter, that every rule
// about a type reads — its word in messages, what a value of it must be, how
// a structure row's length and decimals are normalised, its blank value, and
// how a value is shaped to the field.
//
//   letter  values        length                    decimals         blank
//   "C"     string        as given, at most 255     0                ""
//   "M"     string (memo) 10                        0                ""
//   "D"     date          8                         0                empty date
//   "L"     logic         1                         0                FALSE
//   "N"     any number    as given, at most 19;     as given, at     0; in mode 2 with decimals
//                         at least decimals + 3     most 15          a FLOAT formatted dec + 2
//   "O"     object        as given                  as given         NULL_OBJECT
//   "U"     anything      as given                  as given         NIL
//
// "O" and "U" are refused in data-format mode 2.
//
// checkFieldType is the test every field write passes (and the exported
// __qvCheckFieldType): a value of the wrong kind is refused (code 33); an
// acceptable value is shaped: a "C" string padded with blanks or cut to the
// field length, an "N" value with decimals made a FLOAT formatted to the
// field, an "M" string cut to 65635 characters. A number too wide for its
// field is refused (code 34) but still formatted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/value/gen_code.h"
#include "host/value/usual.h"
#include "resources/message_ids.h"
#include "server/fields/field_def.h"

namespace qv::fields {

// Memo texts are cut to this many characters.
inline constexpr size_t kMemoLimit = 65635;

struct FieldType {
  char letter;
  std::string_view word;  // STRING, MEMO, ...: quoted in messages
  bool allowedInMode2;
  // The value kinds a field of this type holds, one bit per host::UsualType.
  uint32_t kinds;
  // Whether `value` may be stored in a field of this type (no shaping).
  bool accepts(const host::Usual& value) const noexcept {
    return (kinds >> static_cast<unsigned>(value.type())) & 1u;
  }
  // Brings a structure row's length and decimals to the type's rules.
  void (*normaliseWidths)(int32_t& len, int32_t& dec) noexcept;
  // The value an appended record holds, and a read away from any record.
  host::Usual (*blank)(const FieldDef& field, uint32_t dataFormat);
  // Shapes an accepted value to the field (null: kept as it is).
  void (*shape)(host::Usual& value, const FieldDef& field);
};

// The entry of a type letter; null for a letter no type has.
const FieldType* fieldType(char letter) noexcept;

// Why a value was refused: generic code, message id, and the text for the
// message's second "%s" (the quoted type word or the width text).
struct FieldTypeError {
  host::GenCode genCode = host::GenCode::None;
  MessageId messageId = MessageId::FieldWrongType;
  std::string detail;
};

// Tests `value` against `field` and shapes it (see above).
bool checkFieldType(host::Usual& value, const FieldDef& field, FieldTypeError& error);
// Whether a number fits the field's width (only "N" fields have one).
bool fitsWidth(const host::Usual& value, const FieldDef& field);

// The test of a stored value read back, inline for every field read: its
// kind always, its width only when `testWidth` (data-format mode 2). True
// (and the value shaped) when it may be read; a refused value is left as it
// is, and refusalOfRead says why.
inline bool readsAs(host::Usual& value, const FieldDef& field, bool testWidth) {
  const FieldType* kind = field.kind;
  if (!kind || !kind->accepts(value) || (testWidth && !fitsWidth(value, field))) return false;
  if (kind->shape) kind->shape(value, field);
  return true;
}
FieldTypeError refusalOfRead(const host::Usual& value, const FieldDef& field);

// The shaping alone. REQUIRES: the field's type accepts the value.
void shapeToField(host::Usual& value, const FieldDef& field);

// The texts of field messages: the quoted type word ("STRING" with its
// quotes), the width ("10 (Decimals 2)") and the label (Field "NAME").
std::string quotedTypeName(char type);
std::string widthText(const FieldDef& field);
std::string fieldLabel(const FieldDef& field);
// The report text of a refused value: message 5251 or 5257 with the field's
// label and the error's detail.
std::string refusalText(const FieldDef& field, const FieldTypeError& error);

// The exported form: `aField` is one structure row {name, type, length,
// decimals}; on FALSE `aError` becomes {generic code, message id, detail}.
bool qvCheckFieldType(host::Usual& uValue, const host::Usual& aField, host::Usual& aError);

}  // namespace qv::fields
