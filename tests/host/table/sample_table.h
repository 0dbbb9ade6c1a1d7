// A small table with every field type the layer writes, written through the
// table layer: text beyond ASCII, negative numbers and decimals, the empty
// date, a memo over several blocks, an empty memo and a deletion mark.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/table/table_field.h"
#include "host/table/table_layer.h"
#include "host/value/dates.h"
#include "host/value/usual.h"

namespace qvtest {

inline const std::vector<host::TableField> kSampleFields = {
    {"NAME", 'C', 20, 0}, {"AMOUNT", 'N', 10, 2}, {"COUNT", 'N', 7, 0},
    {"BORN", 'D', 8, 0},  {"ACTIVE", 'L', 1, 0},  {"NOTES", 'M', 10, 0}};

struct SampleRecord {
  std::vector<host::Usual> values;  // as the layer reads them back
  bool deleted = false;
};

// Code page 1252 text whose every character code page 437 also has.
inline std::string longMemo() {
  std::string text;
  while (text.size() < 1300)
    text +=
        "Gr\xFC\xDF"
        "e aus K\xF6ln, \xE9t\xE9 \xE0 Se\xF1or \xC4rger.\r\n";
  return text;
}

inline std::vector<SampleRecord> sampleRecords() {
  using host::Usual;
  auto padded = [](std::string s) { return Usual(s.append(20 - s.size(), ' ')); };
  auto date = [](int y, int m, int d) { return Usual(host::Date{host::DayNumber(y, m, d)}); };
  return {
      {{padded("M\xFCller Stra\xDF"
               "e \xF1"),
        Usual::fromFloat(-1234.56, 10, 2), Usual(-42), date(1990, 4, 12), Usual(true),
        Usual(longMemo())},
       false},
      {{padded("plain"), Usual::fromFloat(0.5, 10, 2), Usual(1234567), Usual(host::Date{}),
        Usual(false), Usual("")},
       true},
      {{padded("\xC4rger \xE9"), Usual::fromFloat(99999.99, 10, 2), Usual(0), date(2024, 2, 29),
        Usual(true), Usual("short \xE9 memo")},
       false},
  };
}

// Creates `path` through `driver` and writes the sample records into it.
inline void writeSample(const std::string& path, const std::string& driver) {
  ASSERT_TRUE(host::DBCreate(path, kSampleFields, {driver})) << host::DBLastError().description;
  ASSERT_TRUE(host::DBUseArea(path, {driver})) << host::DBLastError().description;
  for (const SampleRecord& r : sampleRecords()) {
    ASSERT_TRUE(host::DBAppend());
    for (size_t i = 0; i < r.values.size(); ++i) {
      ASSERT_TRUE(host::DBFieldPut(static_cast<uint32_t>(i + 1), r.values[i]))
          << host::DBLastError().description;
    }
    if (r.deleted) {
      ASSERT_TRUE(host::DBDelete());
    }
  }
  ASSERT_TRUE(host::DBCloseArea()) << host::DBLastError().description;
}

}  // namespace qvtest
