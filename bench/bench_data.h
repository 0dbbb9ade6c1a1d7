// The benchmark's data and workload, generated in process exactly as the peer
// programs generate theirs: the same SplitMix64 generator, seeds and order
// of draws, so every program works on identical rows and operations.
//
// Data stream (seed 20240101): 1,000 cities of 12 letters, then for rows
// 1, 2, ...: NAME 20 letters, CITY one of the cities, AMOUNT cents / 100
// in [0, 100000), BORN a day in 1940-01-01 .. 2009-12-31, ACTIVE 0 or 1.
// Appended rows continue the same stream.
// Workload stream (seed 777), drawn before any timing: see Workload.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/value/array_data.h"

namespace bench {

// SplitMix64; below(n) maps a draw to [0, n) by a 128-bit multiply-shift.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t below(uint64_t n) {
    return static_cast<uint64_t>((static_cast<unsigned __int128>(next()) * n) >> 64);
  }
  // `len` draws of 'A' + below(26).
  std::string letters(int len) {
    std::string s(static_cast<size_t>(len), ' ');
    for (char& c : s) c = static_cast<char>('A' + below(26));
    return s;
  }

 private:
  uint64_t state_;
};

inline constexpr uint64_t kDataSeed = 20240101;
inline constexpr uint64_t kWorkSeed = 777;
inline constexpr int kNameLen = 20, kCityLen = 12, kCities = 1000, kSoftLen = 6, kRangeLen = 3;

// The table's fields, in order: ID N 10 0, NAME C 20, CITY C 12, AMOUNT N 10 2,
// BORN D, ACTIVE L.
enum Field : uint32_t { kId = 1, kName, kCity, kAmount, kBorn, kActive, kFieldCount = kActive };
inline constexpr std::array<const char*, kFieldCount> kFieldNames = {"ID",     "NAME", "CITY",
                                                                     "AMOUNT", "BORN", "ACTIVE"};

struct Row {
  int32_t id = 0;
  std::string name;
  host::Usual city;  // one of the cities, shared like any repeated string
  double amount = 0;
  int32_t born = 0;  // host day number
  bool active = false;
};

// The data stream: the cities, then one row per next().
class DataStream {
 public:
  DataStream();
  Row next();

 private:
  Rng rng_{kDataSeed};
  std::vector<host::Usual> cities_;
  int32_t firstDay_, dayCount_;
  int32_t lastId_ = 0;
};

// A row as the host array of its field values (AMOUNT a FLOAT shown as 10, 2).
host::ArrayRef rowArray(const Row& row);

// The workload stream, drawn in this order.
struct Workload {
  std::vector<int32_t> seekIds;                  // seek_exact: rows whose NAME is sought
  std::vector<std::string> softPrefixes;         // seek_soft: 6 letters each
  std::vector<std::string> rangeLow, rangeHigh;  // range_count: [low, successor of high)
  std::vector<int32_t> updateIds;                // update_key: rows 1..N ...
  std::vector<std::string> updateNames;          // ... and their new names
  std::vector<int32_t> deleteIds;                // delete: M/100 distinct ids in 1..N+M
};
Workload makeWorkload(long n, long m);

}  // namespace bench
