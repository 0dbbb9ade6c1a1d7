#include "test_table.h"

#include <cstring>

#include "host/value/array_data.h"

namespace qvmodel {

using host::ArrayData;
using host::Date;

namespace {

constexpr int32_t kDay0 = 2460311;  // a day in 2024
const Date kDates[] = {Date{0}, Date{kDay0}, Date{kDay0 + 1}, Date{kDay0 + 40}, Date{kDay0 + 400}};
const double kNumbers[] = {-1, 0, 0.5, 1, 1.5, 2, 3};

Usual num(double v) {
  return Usual::fromFloat(v, 4, 1);
}

// A field as FIELDGET reads it in data-format mode 1, which is how key and
// condition blocks see it: strings at their width (a blank string field
// holds ""), NUM with its display form (a blank one holds the integer 0).
Usual asRead(const Row& row, Field f) {
  const Usual& v = row[f - 1];
  switch (f) {
    case kName:
    case kTag: {
      std::string s(v.asString());
      s.resize(f == kName ? 3 : 2, ' ');
      return Usual(s);
    }
    case kNum:
      return num(v.asDouble());
    default:
      return v;
  }
}

std::string text(const Row& row, Field f) {
  return std::string(asRead(row, f).asString());
}

}  // namespace

Usual structureArray() {
  auto field = [](const char* name, const char* type, int32_t len, int32_t dec) {
    return Usual(ArrayData::of({Usual(name), Usual(type), Usual(len), Usual(dec)}));
  };
  return Usual(
      ArrayData::of({field("NAME", "C", 3, 0), field("TAG", "C", 2, 0), field("NUM", "N", 4, 1),
                     field("DAY", "D", 8, 0), field("FLAG", "L", 1, 0)}));
}

Row blankRow() {
  return {Usual(""), Usual(""), Usual(0), Usual(Date{0}), Usual(false)};
}

const std::vector<KeyExpr>& keyExprs() {
  static const std::vector<KeyExpr> keys = {
      {"NAME", 'C', 3, "AB C@", [](const Row& r) { return asRead(r, kName); }},
      {"TAG", 'C', 2, "XY@Z", [](const Row& r) { return asRead(r, kTag); }},
      {"NUM", 'N', 0, "", [](const Row& r) { return asRead(r, kNum); }},
      {"DAY", 'D', 0, "", [](const Row& r) { return r[kDay - 1]; }},
      {"FLAG", 'L', 0, "", [](const Row& r) { return r[kFlag - 1]; }},
      {"NAME+TAG", 'C', 5, "ABXY ",
       [](const Row& r) { return Usual(text(r, kName) + text(r, kTag)); }},
      // A key that fails (NIL, which no order can hold) for NUM above 2:
      // builds, appends and field changes meet refused keys.
      {"IIF(NUM > 2, NIL, NUM)", 'N', 0, "",
       [](const Row& r) { return asRead(r, kNum).asDouble() > 2 ? Usual() : asRead(r, kNum); }},
  };
  return keys;
}

const std::vector<RowCondition>& rowConditions() {
  static const std::vector<RowCondition> conditions = {
      {"FLAG", [](const Row& r) { return r[kFlag - 1].asLogic(); }},
      {"!FLAG", [](const Row& r) { return !r[kFlag - 1].asLogic(); }},
      {"NUM >= 1", [](const Row& r) { return r[kNum - 1].asDouble() >= 1; }},
      {"Left(NAME, 1) == 'A'", [](const Row& r) { return text(r, kName)[0] == 'A'; }},
      {"!Empty(DAY)", [](const Row& r) { return !r[kDay - 1].asDate().empty(); }},
      {"TAG == 'XX'", [](const Row& r) { return text(r, kTag) == "XX"; }},
  };
  return conditions;
}

std::string ValueMaker::letters(size_t n, const char* alphabet) {
  const int size = static_cast<int>(std::strlen(alphabet));
  std::string s;
  for (size_t i = 0; i < n; ++i) s += alphabet[below(size)];
  return s;
}

Usual ValueMaker::fieldValue(uint32_t f) {
  switch (f) {
    case kName:
      return Usual(letters(3, "AB "));
    case kTag:
      return Usual(letters(2, "XY"));
    case kNum:
      return num(kNumbers[below(std::size(kNumbers))]);
    case kDay:
      return Usual(kDates[below(std::size(kDates))]);
    default:
      return Usual(chance(50));
  }
}

Row ValueMaker::row() {
  Row r;
  for (uint32_t f = 1; f <= kFieldCount; ++f) r.push_back(fieldValue(f));
  return r;
}

Usual ValueMaker::probe(const KeyExpr& key) {
  switch (key.type) {
    case 'C': {
      // Mostly the key's own width and shorter; sometimes one byte longer,
      // and letters just outside the alphabet.
      const size_t width = key.width;
      size_t len = chance(10) ? width + 1 : static_cast<size_t>(below(static_cast<int>(width) + 1));
      if (len == 0 && chance(50)) len = width;
      return Usual(letters(len, key.probes));
    }
    case 'N': {
      const double v = below(13) / 2.0 - 2;  // -2 .. 4 in halves
      return chance(50) && v == static_cast<int>(v) ? Usual(static_cast<int32_t>(v)) : Usual(v);
    }
    case 'D': {
      const int32_t offsets[] = {-1, 0, 1, 2, 40, 41, 400, 1000};
      return chance(15) ? Usual(Date{0}) : Usual(Date{kDay0 + offsets[below(std::size(offsets))]});
    }
    default:
      return Usual(chance(50));
  }
}

}  // namespace qvmodel
