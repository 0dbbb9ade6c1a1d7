/*
 * Checks a structure array and turns it into field definitions, then keeps them together with a
 * blank row built from them. normalise passes each entry through normaliseRow and refuses the
 * whole array at the first bad row or repeated name. install takes the accepted definitions and
 * asks each field's type for its blank value. Name lookups are linear scans that return 1-based
 * numbers, with 0 meaning none. designated, asArray, rowOf, acceptsFirstRow and fieldsReadBy all
 * read the installed fields_.
 */
#include "server/fields/structure.h"

#include <algorithm>

#include "host/expr/compiler.h"
#include "host/framework/data_server.h"
#include "host/value/array_data.h"
#include "host/value/text.h"
#include "server/fields/field_type.h"

namespace qv::fields {

using host::ArrayData;
using host::Usual;

namespace {

// One structure row normalised, nullopt when refused.
std::optional<FieldDef> normaliseRow(const Usual& entry, uint32_t dataFormat) {
  if (!entry.isArray()) return std::nullopt;
  const ArrayData& r = entry.asArray();
  // A row needs at least four values: a STRING name, a STRING type, a length of at least 1 and
  // decimals of at least 0, both 32-bit integers. Any values after the fourth are ignored.
  if (r.size() < 4 || !r[0].isString() || !r[1].isString() || !r[2].isInt32Kind() ||
      !r[3].isInt32Kind() || r[2].asInteger() < 1 || r[3].asInteger() < 0) {
    return std::nullopt;
  }
  std::string name = host::upperAscii(host::TrimBlanks(r[0].asString()));
  // For example, " customer number " trims and upper-cases to "CUSTOMER NUMBER". In modes 1 and 2
  // it becomes "CUSTOMERNUMBER", and mode 2 then cuts it to "CUSTOMERNU".
  if (dataFormat != 0) std::erase(name, ' ');
  if (dataFormat == 2 && name.size() > 10) name.resize(10);
  const std::string letter = host::upperAscii(r[1].asString());
  // The type letter is not trimmed, so " C" is two characters long and is refused.
  const FieldType* type = letter.size() == 1 ? fieldType(letter[0]) : nullptr;
  if (name.empty() || !type || (dataFormat == 2 && !type->allowedInMode2)) return std::nullopt;
  // Length and decimals are capped at INT32_MAX before they are narrowed, and the type then brings
  // both to its own rules.
  FieldDef f{std::move(name), type->letter,
             static_cast<int32_t>(std::min<int64_t>(r[2].asInteger(), INT32_MAX)),
             static_cast<int32_t>(std::min<int64_t>(r[3].asInteger(), INT32_MAX))};
  type->normaliseWidths(f.len, f.dec);
  f.sym = host::Symbol(f.name);
  f.kind = type;
  return f;
}

}  // namespace

std::optional<std::vector<FieldDef>> Structure::normalise(const Usual& auStruct,
                                                          uint32_t dataFormat) {
  if (!auStruct.isArray()) return std::nullopt;
  std::vector<FieldDef> fields;
  fields.reserve(auStruct.asArray().size());
  for (const Usual& entry : auStruct.asArray()) {
    std::optional<FieldDef> f = normaliseRow(entry, dataFormat);
    // Names are compared after they are normalised, so in mode 2 two long names that share their
    // first ten characters collide and the whole array is refused.
    if (!f || std::any_of(fields.begin(), fields.end(),
                          [&](const FieldDef& g) { return g.name == f->name; })) {
      return std::nullopt;
    }
    fields.push_back(std::move(*f));
  }
  return fields;
}

void Structure::install(std::vector<FieldDef> fields, uint32_t dataFormat) {
  fields_ = std::move(fields);
  Usual blank(ArrayData::make(fields_.size()));
  for (size_t i = 0; i < fields_.size(); ++i)
    blank.asArray()[i] = fields_[i].kind->blank(fields_[i], dataFormat);
  blankRow_ = blank;
}

void Structure::clear() {
  fields_.clear();
  // A default Usual is not an ARRAY, and that is what makes open() false after clearing.
  blankRow_ = Usual();
}

uint32_t Structure::fieldByName(std::string_view upperName) const noexcept {
  for (size_t i = 0; i < fields_.size(); ++i) {
    // The index is returned plus one so that 0 can stand for no field.
    if (fields_[i].name == upperName) return static_cast<uint32_t>(i + 1);
  }
  return 0;
}

uint32_t Structure::designatedOtherwise(const Usual& uField, Usual* shown) const {
  if (shown) *shown = uField;
  // A LONG within 1..count() was already answered by designated, so this line sees other numbers
  // and out-of-range LONGs. It passes them to host::NumberedField with the field count.
  if (uField.isNumeric()) return host::NumberedField(uField.asDouble(), count());
  // No field has an empty name, so the empty symbol names none.
  if (!uField.isString() && !(uField.isSymbol() && !uField.asSymbol().empty())) return 0;
  const std::string name = host::upperAscii(
      host::TrimBlanks(uField.isString() ? uField.asString() : uField.asSymbol().name()));
  // shown reports the cleaned-up name even when no field has it.
  if (shown) *shown = Usual(name);
  return fieldByName(name);
}

Usual Structure::asArray() const {
  Usual copy(ArrayData::make(fields_.size()));
  // Every row is built anew, so changes to the returned array never reach fields_.
  for (uint32_t n = 1; n <= count(); ++n) copy.asArray()[n - 1] = rowOf(n);
  return copy;
}

Usual Structure::rowOf(uint32_t n) const {
  const FieldDef& f = field(n);
  return Usual(
      ArrayData::of({Usual(f.name), Usual(std::string(1, f.type)), Usual(f.len), Usual(f.dec)}));
}

bool Structure::acceptsFirstRow(const Usual& row, uint32_t fieldCount, uint32_t dataFormat) const {
  // Outside mode 2 only the shape is checked. fieldCount can differ from count(), and the mode-2
  // loop stops at the smaller of the two.
  if (!row.isArray() || row.asArray().size() < fieldCount) return false;
  if (dataFormat != 2) return true;
  const ArrayData& values = row.asArray();
  for (uint32_t i = 0; i < fieldCount && i < count(); ++i) {
    const FieldDef& f = fields_[i];
    if (!f.kind->accepts(values[i]) || !fitsWidth(values[i], f)) return false;
  }
  return true;
}

std::optional<std::vector<uint32_t>> Structure::fieldsReadBy(const Usual& block) const {
  const auto names = host::FieldsRead(block);
  if (!names) return std::nullopt;
  std::vector<uint32_t> numbers;
  for (host::Symbol name : *names) {
    const uint32_t n = fieldByName(name.name());
    // A single unknown name makes the whole answer unknown rather than a partial list.
    if (n == 0) return std::nullopt;
    numbers.push_back(n);
  }
  return numbers;
}

}  // namespace qv::fields
