/*
 * Holds one kTypes entry per field type and the tests built on that table. kByLetter indexes the
 * entries by letter, so fieldType is one array lookup and a FieldDef's kind can be resolved once.
 * checkFieldType takes the field's entry, tests the value's kind against the entry's bit mask,
 * then the width (only "N" fields have one), then shapes the value. refusalOfRead runs the same
 * two tests without shaping, only to fill the error. qvCheckFieldType builds a FieldDef from a
 * loose array row and reports a refusal as an array.
 */
#include "server/fields/field_type.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/value/array_data.h"
#include "host/value/numbers.h"
#include "server/core/messages.h"

namespace qv::fields {

using host::StringData;
using host::Usual;

namespace {

// A "C" string padded with blanks or cut to `len`; the value itself when it fits.
Usual fitString(const Usual& value, int32_t len) {
  const std::string_view s = value.asString();
  const size_t width = static_cast<size_t>(len);
  if (s.size() == width) return value;
  if (s.size() > width) return Usual(s.substr(0, width));
  // Shorter strings are padded: with len 5, "ab" becomes "ab   ", while "abcdefg" is cut to
  // "abcde".
  StringData* padded = StringData::makeUninitialized(width);
  char* out = padded->mutableData();
  std::memcpy(out, s.data(), s.size());
  std::memset(out + s.size(), ' ', width - s.size());
  return Usual(padded);
}

void shapeString(Usual& value, const FieldDef& f) {
  if (value.asString().size() != static_cast<size_t>(f.len)) value = fitString(value, f.len);
}
void shapeMemo(Usual& value, const FieldDef&) {
  if (value.asString().size() > kMemoLimit) value = Usual(value.asString().substr(0, kMemoLimit));
}
void shapeNumber(Usual& value, const FieldDef& f) {
  // A number field without decimals keeps the value as given, so a LONG stays a LONG.
  if (f.dec == 0) return;
  // A value written through the field already has its form.
  if (value.isFloat() && value.floatLen() == f.len && value.floatDec() == f.dec) return;
  // For example, with len 6 and dec 2 the value 3 becomes a FLOAT 3.00 formatted 6 wide with 2
  // decimals.
  value = Usual::fromFloat(value.asDouble(), f.len, f.dec);
}

void fixedWidth(int32_t& len, int32_t& dec, int32_t width) noexcept {
  len = width;
  dec = 0;
}
void asGiven(int32_t&, int32_t&) noexcept {}

Usual blankString(const FieldDef&, uint32_t) {
  return Usual("");
}
Usual blankNumber(const FieldDef& f, uint32_t dataFormat) {
  // With dec 2 in mode 2 the blank is a FLOAT 0 formatted 4 wide with 2 decimals; in every other
  // case it is the integer 0.
  if (dataFormat == 2 && f.dec > 0) return Usual::fromFloat(0.0, f.dec + 2, f.dec);
  return Usual(0);
}

using host::UsualType;

constexpr uint32_t kindsOf(std::initializer_list<UsualType> types) {
  uint32_t bits = 0;
  // The bit position is the enum value of the kind, the same bit that FieldType::accepts tests.
  for (UsualType t : types) bits |= 1u << static_cast<unsigned>(t);
  return bits;
}

constexpr uint32_t kText = kindsOf({UsualType::String});
constexpr uint32_t kNumbers =
    kindsOf({UsualType::Long, UsualType::Float, UsualType::Byte, UsualType::ShortInt,
             UsualType::Word, UsualType::DWord, UsualType::Real4, UsualType::Real8});
// Every bit is set, so "U" accepts a value of any kind.
constexpr uint32_t kAnything = ~0u;

constexpr FieldType kTypes[] = {
    {'C', "STRING", true, kText,
     [](int32_t& len, int32_t& dec) noexcept {
       // A length of 300 becomes 255; decimals are always dropped for strings.
       len = std::min(len, 255);
       dec = 0;
     },
     blankString, shapeString},
    {'M', "MEMO", true, kText,
     [](int32_t& len, int32_t& dec) noexcept { fixedWidth(len, dec, 10); }, blankString, shapeMemo},
    {'D', "DATE", true, kindsOf({UsualType::Date}),
     [](int32_t& len, int32_t& dec) noexcept { fixedWidth(len, dec, 8); },
     [](const FieldDef&, uint32_t) { return Usual(host::Date{}); }, nullptr},
    {'L', "LOGIC", true, kindsOf({UsualType::Logic}),
     [](int32_t& len, int32_t& dec) noexcept { fixedWidth(len, dec, 1); },
     [](const FieldDef&, uint32_t) { return Usual(false); }, nullptr},
    {'N', "NUMERIC", true, kNumbers,
     [](int32_t& len, int32_t& dec) noexcept {
       // With len 5 and dec 4, the length is raised to 7 (dec + 3). With len 30 and dec 20, the
       // result is 19 and 15, and 19 already covers 15 + 3.
       len = std::min(len, 19);
       dec = std::min(dec, 15);
       if (dec > 0 && len < dec + 3) len = dec + 3;
     },
     blankNumber, shapeNumber},
    {'O', "OBJECT", false, kindsOf({UsualType::Object}), asGiven,
     [](const FieldDef&, uint32_t) { return Usual::nullObject(); }, nullptr},
    {'U', "USUAL", false, kAnything, asGiven, [](const FieldDef&, uint32_t) { return Usual(); },
     nullptr},
};

// The entry of each letter, so that a lookup (made at every field read and
// write) is one index.
constexpr auto kByLetter = [] {
  // Slots for letters no entry has stay null; letters at 128 or above have no slot, and fieldType
  // tests the index before using it.
  std::array<const FieldType*, 128> byLetter{};
  for (const FieldType& t : kTypes) byLetter[static_cast<unsigned char>(t.letter)] = &t;
  return byLetter;
}();

}  // namespace

const FieldType* fieldType(char letter) noexcept {
  const auto i = static_cast<unsigned char>(letter);
  return i < kByLetter.size() ? kByLetter[i] : nullptr;
}

bool fitsWidth(const Usual& value, const FieldDef& field) {
  // Fields other than "N" have no width test and always fit.
  return field.type != 'N' || host::fitsWidth(value.asDouble(), field.len, field.dec);
}

namespace {

// The field's type when it accepts the value's kind, else null (with the error).
const FieldType* acceptingType(const Usual& value, const FieldDef& field, FieldTypeError& error) {
  const FieldType* type = field.kind;
  if (type && type->accepts(value)) return type;
  // A null kind (a letter no type has) lands here too, and the message then names "UNKNOWN".
  error = {host::GenCode::DataType, MessageId::FieldWrongType, quotedTypeName(field.type)};
  return nullptr;
}

void shapeBy(const FieldType& type, Usual& value, const FieldDef& field) {
  if (type.shape) type.shape(value, field);
}

bool fitsWidthOf(const Usual& value, const FieldDef& field, FieldTypeError& error) {
  if (fitsWidth(value, field)) return true;
  error = {host::GenCode::DataWidth, MessageId::FieldTooWide, widthText(field)};
  return false;
}

}  // namespace

void shapeToField(Usual& value, const FieldDef& field) {
  if (field.kind) shapeBy(*field.kind, value, field);
}

bool checkFieldType(Usual& value, const FieldDef& field, FieldTypeError& error) {
  const FieldType* type = acceptingType(value, field, error);
  if (!type) return false;
  // A number too wide for the field is refused, but still formatted.
  const bool fits = fitsWidthOf(value, field, error);
  // Shaping runs even when the width test failed, so the caller gets the formatted value along
  // with the refusal.
  shapeBy(*type, value, field);
  return fits;
}

FieldTypeError refusalOfRead(const Usual& value, const FieldDef& field) {
  FieldTypeError error;
  // The width is tested only after the kind is accepted. A value that passes both tests leaves the
  // error at its default, GenCode::None.
  if (acceptingType(value, field, error)) fitsWidthOf(value, field, error);
  return error;
}

std::string quotedTypeName(char type) {
  const FieldType* t = fieldType(type);
  std::string quoted(1, '"');
  quoted.append(t ? t->word : "UNKNOWN").push_back('"');
  return quoted;
}

std::string widthText(const FieldDef& field) {
  // With len 10 and dec 2 this gives "10 (", the decimals word, then " 2)".
  return std::to_string(field.len) + " (" + qv_LangStr(MessageId::DecimalsWord) + " " +
         std::to_string(field.dec) + ")";
}

std::string fieldLabel(const FieldDef& field) {
  std::string label = qv_LangStr(MessageId::FieldWord);
  label.append(" \"").append(field.name).push_back('"');
  return label;
}

std::string refusalText(const FieldDef& field, const FieldTypeError& error) {
  return qv_SPrintF(error.messageId, {Usual(fieldLabel(field)), Usual(error.detail)});
}

bool qvCheckFieldType(Usual& uValue, const Usual& aField, Usual& aError) {
  // A row that is not {name, type, length, decimals} describes no field;
  // its values are refused like those of an unknown type.
  FieldDef field{"", '?', 0, 0};
  if (aField.isArray()) {
    const host::ArrayData& row = aField.asArray();
    if (row.size() > 0 && row[0].isString()) field.name = std::string(row[0].asString());
    if (row.size() > 1 && row[1].isString() && !row[1].asString().empty()) {
      field.type = row[1].asString()[0];
    }
    // Widths are kept within what a structure can hold, so that a hostile row
    // cannot make the padding allocate without bound.
    auto width = [&](size_t i) {
      // A width that is missing, not numeric, or not positive counts as 0.
      if (row.size() <= i || !row[i].isNumeric()) return 0;
      const double d = row[i].asDouble();
      // A huge width such as 1e9 is held to kMemoLimit, 65635.
      return d > 0 ? static_cast<int32_t>(std::min<double>(d, kMemoLimit)) : 0;
    };
    field.len = width(2);
    field.dec = width(3);
  }
  // The row has not gone through structure normalisation, so its widths stay as read and only the
  // kind is looked up here.
  field.kind = fieldType(field.type);
  FieldTypeError error;
  if (checkFieldType(uValue, field, error)) return true;
  aError = Usual(
      host::ArrayData::of({Usual::fromInteger(host::number(error.genCode)),
                           Usual::fromInteger(number(error.messageId)), Usual(error.detail)}));
  return false;
}

}  // namespace qv::fields
