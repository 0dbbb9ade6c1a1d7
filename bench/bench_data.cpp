/*
 * Generates the benchmark's rows and workload from two seeded generators, each drawing in a fixed
 * order. DataStream draws all its cities once at construction, then each next() draws one row's
 * fields in field order, numbering ids from 1. rowArray turns a row into the host array the table
 * loads. makeWorkload draws each operation list in turn from one generator, so reordering any loop
 * changes every list after it.
 */
#include "bench_data.h"

#include <algorithm>
#include <cassert>

#include "host/value/dates.h"

namespace bench {

DataStream::DataStream()
    : firstDay_(host::DayNumber(1940, 1, 1)),
      dayCount_(host::DayNumber(2009, 12, 31) - firstDay_ + 1) {
  assert(dayCount_ == 25568);
  cities_.reserve(kCities);
  // The cities are drawn before any row, so row 1 starts after the city draws.
  for (int i = 0; i < kCities; ++i) cities_.emplace_back(rng_.letters(kCityLen));
}

Row DataStream::next() {
  Row r;
  r.id = ++lastId_;
  r.name = rng_.letters(kNameLen);
  r.city = cities_[rng_.below(kCities)];
  // A whole number of cents, e.g. a draw of 1234567 gives 12345.67.
  r.amount = static_cast<double>(rng_.below(10000000)) / 100.0;
  r.born = firstDay_ + static_cast<int32_t>(rng_.below(static_cast<uint64_t>(dayCount_)));
  r.active = rng_.below(2) != 0;
  return r;
}

host::ArrayRef rowArray(const Row& row) {
  return host::ArrayData::of({host::Usual(row.id), host::Usual(row.name), row.city,
                              host::Usual::fromFloat(row.amount, 10, 2),
                              host::Usual(host::Date{row.born}), host::Usual(row.active)});
}

Workload makeWorkload(long n, long m) {
  Rng r(kWorkSeed);
  Workload w;
  // Yields an id in [1, range].
  auto id = [&](long range) {
    return static_cast<int32_t>(1 + r.below(static_cast<uint64_t>(range)));
  };
  for (long i = 0; i < m; ++i) w.seekIds.push_back(id(n));
  for (long i = 0; i < m; ++i) w.softPrefixes.push_back(r.letters(kSoftLen));
  for (long i = 0; i < m / 100; ++i) {
    std::string low = r.letters(kRangeLen), high = r.letters(kRangeLen);
    // Orders the pair, e.g. "QXA" and "BCD" become low "BCD", high "QXA" (then "QXB").
    if (high < low) std::swap(low, high);
    high.back()++;  // the prefix's successor: 'Z' becomes '['
    w.rangeLow.push_back(std::move(low));
    w.rangeHigh.push_back(std::move(high));
  }
  for (long i = 0; i < m; ++i) {
    w.updateIds.push_back(id(n));
    w.updateNames.push_back(r.letters(kNameLen));
  }
  // Indexed by id 1..n+m, hence the size n+m+1.
  std::vector<char> taken(static_cast<size_t>(n + m + 1), 0);  // distinct ids by rejection
  while (static_cast<long>(w.deleteIds.size()) < m / 100) {
    const int32_t d = id(n + m);
    if (!taken[static_cast<size_t>(d)]) {
      taken[static_cast<size_t>(d)] = 1;
      w.deleteIds.push_back(d);
    }
  }
  return w;
}

}  // namespace bench
