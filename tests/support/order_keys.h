// Looking into a table's orders from tests: the key elements of an order as
// (record, key) pairs in the order's direction, with duplicate lists.
#pragma once

#include <string>
#include <vector>

#include "server/qv_mem_table.h"
#include "support/mem_table.h"
#include "support/server_probe.h"

namespace qvtest {

struct KeyElement {
  uint32_t record;
  host::Usual key;
  std::vector<uint32_t> duplicates;
};

// The elements of order `n` of `t`, in its direction.
inline std::vector<KeyElement> keysOf(qv::qvMemTable& t, uint32_t n) {
  std::vector<KeyElement> out;
  const auto& keys = qv::ServerProbe::order(t, n).keys;
  const qv::RowIds& rowIds = qv::ServerProbe::rowIds(t);
  for (uint32_t p = 1; p <= keys.size(); ++p) {
    const auto row = keys.rowAt(p);
    KeyElement e{rowIds.recordOf(row), keys.keyOf(row), {}};
    for (auto d : keys.duplicatesOf(row)) e.duplicates.push_back(rowIds.recordOf(d));
    out.push_back(std::move(e));
  }
  return out;
}

// "record:key" for each element, with "{duplicates}" where there are any:
// "2:1{4} 3:2 1:3". Numbers print as integers, strings as they are.
inline std::string describeKeys(qv::qvMemTable& t, uint32_t n) {
  std::string s;
  for (const KeyElement& e : keysOf(t, n)) {
    if (!s.empty()) s += ' ';
    s += std::to_string(e.record);
    s += ':';
    if (e.key.isString()) {
      s += std::string(e.key.asString());
    } else if (e.key.isLogic()) {
      s += e.key.asLogic() ? "T" : "F";
    } else if (e.key.isNumeric()) {
      s += std::to_string(static_cast<long long>(e.key.asDouble()));
    } else {
      s += '?';
    }
    if (!e.duplicates.empty()) {
      s += '{';
      for (size_t i = 0; i < e.duplicates.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(e.duplicates[i]);
      }
      s += '}';
    }
  }
  return s;
}

// A table of one numeric field N (3 digits) and one string field S (2
// characters) holding the given N values, with S = "A" + digit of N.
inline host::Usual numbersStructure() {
  return arr({field("N", "N", 3), field("S", "C", 2)});
}
inline host::Usual numbersRows(std::initializer_list<int> values) {
  host::Usual rows(host::ArrayData::make());
  for (int v : values) {
    std::string s(1, 'A');
    s += static_cast<char>('0' + v % 10);
    rows.asArray().push_back(arr({host::Usual(v), host::Usual(s)}));
  }
  return rows;
}

// CreateOrder with a key text and the usual defaults.
inline bool createOrder(qv::qvMemTable& t, std::string_view name, std::string_view expr,
                        host::Usual unique = {}, host::Usual descend = {}) {
  return t.CreateOrder(host::Usual(name), host::Usual(), host::Usual(expr), host::Usual(), unique,
                       descend);
}

}  // namespace qvtest
