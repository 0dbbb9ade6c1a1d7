// The phases that delete, filter and pack: erasing the workload's records,
// counting under a filter, and packing a table with every tenth record
// marked. They run on the table of table_phases.cpp.
#include <stdexcept>
#include <string>
#include <vector>

#include "phases.h"
#include "server/qv_mem_table.h"

namespace bench {

namespace {

using host::Usual;

const Usual kNil;

// The record that holds each id when the ids are erased in workload order:
// erasing renumbers the records above, so an id's record is the id less the
// ids already erased below it.
std::vector<int32_t> recordsToErase(const std::vector<int32_t>& ids) {
  std::vector<int32_t> records;
  records.reserve(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    int32_t below = 0;
    for (size_t j = 0; j < i; ++j) below += ids[j] < ids[i] ? 1 : 0;
    records.push_back(ids[i] - below);
  }
  return records;
}

}  // namespace

void eraseRecords(Bench& b) {
  qv::qvMemTable& t = benchTable();
  const std::vector<int32_t> records = recordsToErase(b.workload().deleteIds);
  const Usual erase(false);
  long erased = 0;
  b.measure("delete", static_cast<long>(records.size()), [&] {
    for (int32_t rec : records) {
      t.GoTo(Usual(rec));
      erased += t.DELETE(kNil, kNil, kNil, erase);
    }
  });
  b.check("delete rows " + std::to_string(erased));
}

void filterCount(Bench& b) {
  qv::qvMemTable& t = benchTable();
  t.SetOrder(Usual(0), kNil);
  const long rows = t.LastRec();
  int32_t matches = 0;
  b.measure("filter_count", rows, [&] {
    t.SetFilter(Usual("AMOUNT > 50000 .AND. ACTIVE"), kNil);
    matches = t.Count(kNil, kNil, kNil);
  });
  // The phases after this one work on the whole table.
  t.ClearFilter();
  b.check("filter_count matches " + std::to_string(matches) + " of " + std::to_string(rows));
}

void pack(Bench& b) {
  qv::qvMemTable& t = benchTable();
  for (int32_t rec = 10; rec <= t.LastRec(); rec += 10) {
    t.GoTo(Usual(rec));
    t.DELETE(kNil, kNil, kNil, kNil);
  }
  const long rows = t.LastRec();
  bool packed = false;
  b.measure("pack", rows, [&] { packed = t.Pack(); });
  if (!packed) throw std::runtime_error("Pack failed");
  b.check("pack rows " + std::to_string(t.LastRec()) + " of " + std::to_string(rows));
}

}  // namespace bench
