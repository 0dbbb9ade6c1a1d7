// The structure: validating and normalising it, the blank row.
#include <algorithm>

#include "host/value/array_data.h"
#include "host/value/symbol.h"
#include "host/value/text.h"
#include "server/core/messages.h"
#include "server/core/symbols.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::ArrayData;

namespace {

// The blank value of a field: what an appended record and a read away from
// any record hold.
Usual blankValue(const FieldDef& f, uint32_t dataFormat) {
  // Letters other than the six listed, such as 'U', give NIL.
  switch (f.type) {
    case 'C':
    case 'M':
      return Usual("");
    case 'D':
      return Usual(host::Date{});
    case 'L':
      return Usual(false);
    case 'N':
      // For example, format 2 with 2 decimals gives a float 0.0 of width 4 with 2 decimals; any
      // other format, or no decimals, gives integer 0.
      if (dataFormat == 2 && f.dec > 0) return Usual::fromFloat(0.0, f.dec + 2, f.dec);
      return Usual(0);
    case 'O':
      return Usual::nullObject();
    default:
      return Usual();
  }
}

}  // namespace

// Refuses, returning false, once the table holds any record. Otherwise every entry is checked and
// normalised into a local list. The table's fields, orders, selection and blank row change only
// after the whole list has passed.
bool qvMemTable::DbStruct(const Usual& auStruct) {
  lErrorFlag = false;
  Commit();
  if (nLastRec > 0) return false;
  return frame(sym::DBSTRUCT(), false, [&] {
    auto invalid = [&] {
      raise(sym::DBSTRUCT(), host::GenCode::Argument, qv_SPrintF(Usual(20000), {Usual(": auStruct.")}), Usual(),
            "auStruct");
    };
    if (!auStruct.isArray()) invalid();
    std::vector<FieldDef> fields;
    fields.reserve(auStruct.asArray().size());
    for (const Usual& entry : auStruct.asArray()) {
      if (!entry.isArray()) invalid();
      const ArrayData& r = entry.asArray();
      // An entry needs at least four elements: name and type strings, a length of at least 1 and
      // decimals of at least 0. Further elements are ignored.
      if (r.size() < 4 || !r[0].isString() || !r[1].isString() || !r[2].isInt32Kind() ||
          !r[3].isInt32Kind() || r[2].asInteger() < 1 || r[3].asInteger() < 0) {
        invalid();
      }
      // Normalising comes before the duplicate test, so " a b" and "AB" clash in formats 1 and 2;
      // in format 0 the inner blank stays and they differ.
      std::string name = host::upperAscii(host::TrimBlanks(r[0].asString()));
      if (nDataFormat != 0) std::erase(name, ' ');
      if (nDataFormat == 2 && name.size() > 10) name.resize(10);
      if (name.empty()) invalid();
      if (std::any_of(fields.begin(), fields.end(),
                      [&](const FieldDef& f) { return f.name == name; })) {
        invalid();
      }
      const std::string type = host::upperAscii(r[1].asString());
      if (type.size() != 1) invalid();
      // Clamping before the narrowing cast keeps a huge length or decimal count from wrapping to a
      // negative int32.
      FieldDef f{std::move(name), type[0],
                 static_cast<int32_t>(std::min<int64_t>(r[2].asInteger(), INT32_MAX)),
                 static_cast<int32_t>(std::min<int64_t>(r[3].asInteger(), INT32_MAX))};
      switch (f.type) {
        case 'C':
          f.len = std::min(f.len, 255);
          f.dec = 0;
          break;
        case 'M':
          f.len = 10;
          f.dec = 0;
          break;
        case 'D':
          f.len = 8;
          f.dec = 0;
          break;
        case 'L':
          f.len = 1;
          f.dec = 0;
          break;
        case 'N':
          f.len = std::min(f.len, 19);
          f.dec = std::min(f.dec, 15);
          // The width always leaves room for the decimals plus three: length 5 with 4 decimals
          // becomes 7.
          if (f.dec > 0 && f.len < f.dec + 3) f.len = f.dec + 3;
          break;
        case 'O':
        case 'U':
          // These types keep the length and decimals they were given.
          if (nDataFormat == 2) invalid();
          break;
        default:
          invalid();
      }
      f.sym = Symbol(f.name);
      fields.push_back(std::move(f));
    }

    // The selection and every order are dropped before the new fields replace the old.
    ClearSelection();
    if (nOrderCount() > 0) ClearOrder(Usual());
    nFieldCount = static_cast<uint32_t>(fields.size());
    aStruct = std::move(fields);
    aFieldObjects = Usual(ArrayData::make(nFieldCount));
    Usual blank(ArrayData::make(nFieldCount));
    for (uint32_t i = 0; i < nFieldCount; ++i)
      blank.asArray()[i] = blankValue(aStruct[i], nDataFormat);
    aBlankRow = blank;
    bumpStructureVersion();
    // A structure set on a table without a data array leaves it unused.
    lUsed = aData.isArray();
    notify(10);
    return true;
  });
}

// Each call builds fresh arrays from aStruct, so changing the answer leaves the structure
// untouched.
Usual qvMemTable::DbStruct() {
  Usual copy(ArrayData::make(aStruct.size()));
  for (size_t i = 0; i < aStruct.size(); ++i) {
    const FieldDef& f = aStruct[i];
    copy.asArray()[i] = Usual(
        ArrayData::of({Usual(f.name), Usual(std::string(1, f.type)), Usual(f.len), Usual(f.dec)}));
  }
  return copy;
}

}  // namespace qv
