// The table the differential test runs on, and random values for it.
//
// Five fields, each with a small alphabet so that equal keys, shared leading
// bytes, trailing blanks and duplicates are frequent:
//   NAME C 3   letters of "AB "         TAG  C 2   letters of "XY"
//   NUM  N 4,1 -1 .. 3 in halves       DAY  D     five dates and the empty one
//   FLAG L
// Keys are single fields or NAME + TAG; conditions are simple tests of one
// field. Values are made shaped as FIELDPUT shapes them (strings at their
// width, NUM as a FLOAT with its display form), so that a row of the model
// and the server's row hold the same values; keys and conditions read the
// fields as FIELDGET shows them, which also shapes the blank values.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host/value/usual.h"
#include "reference_table.h"

namespace qvmodel {

enum Field : uint32_t { kName = 1, kTag, kNum, kDay, kFlag };
constexpr uint32_t kFieldCount = 5;

// The structure array handed to the server: {name, type, length, decimals} rows.
Usual structureArray();
// The blank row the server builds from that structure (data-format mode 1):
// "" for strings, the integer 0, the empty date, FALSE.
Row blankRow();

// A key expression: its text (an expression of the host's language), the
// ValType of its value, the width and probe letters of a string key, and
// the function computing the same value from a row.
struct KeyExpr {
  std::string text;
  char type;
  size_t width;        // string keys only
  const char* probes;  // string keys: the letters of probes (the key's own and a few more)
  RowKey fn;
};
const std::vector<KeyExpr>& keyExprs();

// A condition on a row, for for, while and filter blocks: its text (an
// expression of the host's language) and the function computing it.
struct RowCondition {
  std::string text;
  RowTest fn;
};
const std::vector<RowCondition>& rowConditions();

// Seeded random values for the table.
class ValueMaker {
 public:
  explicit ValueMaker(uint64_t seed) : rng_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(int percent) { return below(100) < percent; }

  // A value of field f (1-based), shaped as stored.
  Usual fieldValue(uint32_t f);
  Row row();
  // A value to seek or to scope with in an order of key `key`: values of the
  // key's kind from around its alphabet (for strings also shorter and
  // longer texts, and the empty one).
  Usual probe(const KeyExpr& key);

 private:
  std::string letters(size_t n, const char* alphabet);

  std::mt19937_64 rng_;
};

}  // namespace qvmodel
