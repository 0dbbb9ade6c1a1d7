/*
 * Tests a value against a field's type letter and, when it passes, shapes it to the field.
 * checkFieldType runs the type test first, then the numeric width test, then shapeToField, and
 * fills a FieldTypeError with generic code, message id and detail text when it refuses.
 * qvCheckFieldType is the array-facing entry: it builds a FieldDef from a structure row, hands it
 * to checkFieldType and turns any error into a three-element array. quotedTypeName and widthText
 * supply the detail texts of the two refusals.
 */
#include "server/core/field_type.h"

#include <algorithm>
#include <cstring>

#include "host/value/array_data.h"
#include "host/value/numbers.h"
#include "server/core/messages.h"

namespace qv {

using host::StringData;
using host::Usual;

// Letters are compared exactly, so a lowercase or unlisted letter refuses every value, while 'U'
// accepts any.
bool valueFitsType(const Usual& value, char type) noexcept {
  switch (type) {
    case 'C':
    case 'M':
      return value.isString();
    case 'D':
      return value.isDate();
    case 'N':
      return value.isNumeric();
    case 'L':
      return value.isLogic();
    case 'O':
      return value.isObject();
    case 'U':
      return true;
    default:
      return false;
  }
}

std::string quotedTypeName(char type) {
  const char* word = "UNKNOWN";
  switch (type) {
    case 'C':
      word = "STRING";
      break;
    case 'D':
      word = "DATE";
      break;
    case 'N':
      word = "NUMERIC";
      break;
    case 'L':
      word = "LOGIC";
      break;
    case 'M':
      word = "MEMO";
      break;
    case 'O':
      word = "OBJECT";
      break;
    case 'U':
      word = "USUAL";
      break;
  }
  std::string quoted(1, '"');
  quoted.append(word).push_back('"');
  return quoted;
}

// The field length, then the text of message 20006 and the decimals in parentheses, both numbers
// printed as the integers stored in the field.
std::string widthText(const FieldDef& field) {
  return std::to_string(field.len) + " (" + qv_LangStr(20006) + " " + std::to_string(field.dec) +
         ")";
}

std::string fieldLabel(const FieldDef& field) {
  std::string label = qv_LangStr(20005);
  label.append(" \"").append(field.name).push_back('"');
  return label;
}

namespace {

// A "C" string padded with blanks or cut to `len`; the value itself when it fits.
Usual fitString(const Usual& value, int32_t len) {
  const std::string_view s = value.asString();
  const size_t width = static_cast<size_t>(len);
  if (s.size() == width) return value;
  if (s.size() > width) return Usual(s.substr(0, width));
  // Shorter strings get a new string of exactly len bytes, the original copied in and the rest
  // blanks: "AB" in a 5-wide field becomes "AB   ".
  StringData* padded = StringData::makeUninitialized(width);
  char* out = padded->mutableData();
  std::memcpy(out, s.data(), s.size());
  std::memset(out + s.size(), ' ', width - s.size());
  return Usual(padded);
}

}  // namespace

void shapeToField(Usual& value, const FieldDef& field) {
  switch (field.type) {
    case 'C':
      value = fitString(value, field.len);
      break;
    case 'N':
      // Only numbers with decimals are rebuilt as a formatted float; with dec 0 the value is left
      // as it came.
      if (field.dec > 0) value = Usual::fromFloat(value.asDouble(), field.len, field.dec);
      break;
    case 'M':
      // Memo text up to kMemoLimit characters is kept as it is; only longer text is cut.
      if (value.asString().size() > kMemoLimit)
        value = Usual(value.asString().substr(0, kMemoLimit));
      break;
    default:
      break;
  }
}

// The type test returns at once, so a wrong-typed value is never shaped; after a width refusal the
// error is filled, yet the value is shaped all the same.
bool checkFieldType(Usual& value, const FieldDef& field, FieldTypeError& error) {
  if (!valueFitsType(value, field.type)) {
    error = {host::GenCode::DataType, 5257, quotedTypeName(field.type)};
    return false;
  }
  // A number too wide for the field is refused, but still formatted.
  const bool fits = field.type != 'N' || host::fitsWidth(value.asDouble(), field.len, field.dec);
  if (!fits) error = {host::GenCode::DataWidth, 5251, widthText(field)};
  shapeToField(value, field);
  return fits;
}

bool qvCheckFieldType(Usual& uValue, const Usual& aField, Usual& aError) {
  // A row that is not {name, type, length, decimals} describes no field;
  // its values are refused like those of an unknown type.
  FieldDef field{"", '?', 0, 0};
  // Each element is used only when it exists and has the expected kind, so a short or mixed row
  // keeps the defaults for the rest; only the first character of the type text counts, so
  // "Numeric" gives 'N'.
  if (aField.isArray()) {
    const host::ArrayData& row = aField.asArray();
    if (row.size() > 0 && row[0].isString()) field.name = std::string(row[0].asString());
    if (row.size() > 1 && row[1].isString() && !row[1].asString().empty()) {
      field.type = row[1].asString()[0];
    }
    // Widths are kept within what a structure can hold, so that a hostile row
    // cannot make the padding allocate without bound.
    auto width = [&](size_t i) {
      if (row.size() <= i || !row[i].isNumeric()) return 0;
      const double d = row[i].asDouble();
      // Non-positive, NaN and non-numeric widths give 0 and fractions are dropped:
      // {"AMT","N",12.7,2.9} gives len 12 and dec 2.
      return d > 0 ? static_cast<int32_t>(std::min<double>(d, kMemoLimit)) : 0;
    };
    field.len = width(2);
    field.dec = width(3);
  }
  FieldTypeError error;
  if (checkFieldType(uValue, field, error)) return true;
  // On refusal aError becomes {generic code as a number, message id, detail text}; on success it
  // is left untouched.
  aError = Usual(
      host::ArrayData::of({Usual::fromInteger(host::number(error.genCode)),
                           Usual(static_cast<int32_t>(error.messageId)), Usual(error.detail)}));
  return false;
}

}  // namespace qv
