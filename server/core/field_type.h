// The test of one value against one field (the check every field write
// passes, and the shaping of reads).
//
// checkFieldType: "C"/"M" need a string, "D" a date, "N" any number, "L" a
// logic, "O" an object, "U" anything. An acceptable value is shaped: a "C"
// string padded with blanks or cut to the field length, an "N" value with
// decimals made a FLOAT formatted to the field, an "M" string cut to 65635
// characters. A number that does not fit the field's width is refused (code
// 34) but still formatted; a value of the wrong type is refused (code 33).
#pragma once

#include <cstdint>
#include <string>

#include "host/value/usual.h"
#include "server/qv_mem_table.h"

namespace qv {

// Why a value was refused: generic code, message id, and the text for the
// message's second "%s" (the quoted type word or the width text).
struct FieldTypeError {
  host::GenCode genCode = host::GenCode::None;
  uint32_t messageId = 0;
  std::string detail;
};

// Memo texts are cut to this many characters.
inline constexpr size_t kMemoLimit = 65635;

bool checkFieldType(host::Usual& value, const FieldDef& field, FieldTypeError& error);
// The shaping alone, for a value of the field's type: a "C" string padded or
// cut to the field, an "N" value with decimals formatted, an "M" string cut.
// REQUIRES: valueFitsType(value, field.type).
void shapeToField(host::Usual& value, const FieldDef& field);

// Type test only (no shaping): whether `value` may be stored in a field of `type`.
bool valueFitsType(const host::Usual& value, char type) noexcept;
// The quoted type word of a type letter ("STRING" with its quotes for "C").
std::string quotedTypeName(char type);
// "10 (Decimals 2)": the width text of messages about numbers too wide.
std::string widthText(const FieldDef& field);
// The label of field-value messages: Field "NAME".
std::string fieldLabel(const FieldDef& field);

// The exported form: `aField` is one structure row {name, type, length,
// decimals}; on FALSE `aError` becomes {generic code, message id, detail}.
bool qvCheckFieldType(host::Usual& uValue, const host::Usual& aField, host::Usual& aError);

}  // namespace qv
