// The in-memory table's phases: load, the three order builds, seeks, the
// ordered scan, range counts, key updates and appends, run on one table
// through the server's own operations.
#include <stdexcept>
#include <string>

#include "host/value/array_data.h"
#include "phases.h"
#include "server/qv_mem_table.h"

namespace bench {

namespace {

using host::Usual;

// The table every phase after load works on.
qv::qvMemTableRef& table() {
  static qv::qvMemTableRef t;
  return t;
}

Usual structure() {
  auto field = [](const char* name, const char* type, int len, int dec) {
    return Usual(host::ArrayData::of({Usual(name), Usual(type), Usual(len), Usual(dec)}));
  };
  return Usual(host::ArrayData::of({field("ID", "N", 10, 0), field("NAME", "C", 20, 0),
                                    field("CITY", "C", 12, 0), field("AMOUNT", "N", 10, 2),
                                    field("BORN", "D", 8, 0), field("ACTIVE", "L", 1, 0)}));
}

void createOrder(Bench& b, const char* phase, const char* name, const char* expr, bool descend) {
  bool ok = false;
  b.measure(phase, b.n(), [&] {
    ok = table()->CreateOrder(Usual(name), Usual(), Usual(expr), Usual(), Usual(false),
                              Usual(descend));
  });
  if (!ok) throw std::runtime_error(std::string("CreateOrder failed: ") + name);
}

}  // namespace

void load(Bench& b) {
  b.measure("load", b.n(), [&] {
    table() = qv::qvMemTable::create(structure(), Usual(b.rows()), Usual(1));
  });
  b.memory("after_load");
}

void buildOrders(Bench& b) {
  createOrder(b, "index_build_name", "NAME", "UPPER(NAME)", false);
  createOrder(b, "index_build_city_amount", "CITYAMT", "CITY + STR(AMOUNT, 10, 2)", false);
  createOrder(b, "index_build_born_desc", "BORN", "BORN", true);
  b.memory("after_indexes");
}

void updateKeys(Bench& b) {
  const Workload& w = b.workload();
  qv::qvMemTable& t = *table();
  std::vector<Usual> names;
  for (const std::string& n : w.updateNames) names.emplace_back(n);
  const Usual field("NAME");
  b.measure("update_key", b.m(), [&] {
    for (size_t i = 0; i < names.size(); ++i) {
      t.GoTo(Usual(w.updateIds[i]));
      t.FIELDPUT(field, names[i]);
    }
  });
}

void append(Bench& b) {
  qv::qvMemTable& t = *table();
  std::vector<Row> rows;
  for (long i = 0; i < b.m(); ++i) rows.push_back(b.stream().next());
  const Usual fields[] = {Usual(1), Usual(2), Usual(3), Usual(4), Usual(5), Usual(6)};
  long appended = 0;
  b.measure("append", b.m(), [&] {
    for (const Row& r : rows) {
      appended += t.Append(Usual());
      t.FIELDPUT(fields[0], Usual(r.id));
      t.FIELDPUT(fields[1], Usual(r.name));
      t.FIELDPUT(fields[2], r.city);
      t.FIELDPUT(fields[3], Usual::fromFloat(r.amount, 10, 2));
      t.FIELDPUT(fields[4], Usual(host::Date{r.born}));
      t.FIELDPUT(fields[5], Usual(r.active));
    }
  });
  if (appended != b.m()) throw std::runtime_error("an append failed");
}

}  // namespace bench
