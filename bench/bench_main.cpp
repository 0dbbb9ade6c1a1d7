// qv_bench: runs the benchmark phases and prints one line per phase.
//
//   qv_bench [N] [M]     N rows (default 1,000,000), M operations (default
//                        100,000, at least 100)
//
// Output: `phase`, `check` and `mem` lines in the peer programs' format;
// run it next to them and compare medians.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "bench.h"
#include "phases.h"

namespace bench {

namespace {

// The phases in the order they run.
constexpr void (*kPhases[])(Bench&) = {
    &load,        &buildOrders, &seekExact,  &seekSoft,    &scanOrdered,
    &scanTyped,   &rangeCount,  &updateKeys, &append,      &eraseRecords,
    &filterCount, &copyDb,      &loadTable,  &evalKeyExpr, &pack,
};

long procStatusKb(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long value = -1;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
      value = std::atol(line + n + 1);
      break;
    }
  }
  std::fclose(f);
  return value;
}

bool parseCount(const char* text, long minimum, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < minimum) return false;
  out = v;
  return true;
}

}  // namespace

Bench::Bench(long n, long m) : n_(n), m_(m), workload_(makeWorkload(n, m)) {
  baseRssKb_ = procStatusKb("VmRSS");
}

const host::ArrayRef& Bench::rows() {
  if (!rows_) {
    rows_ = host::ArrayData::make();
    rows_->reserve(static_cast<size_t>(n_));
    for (long i = 0; i < n_; ++i) rows_->push_back(host::Usual(rowArray(stream_.next())));
  }
  return rows_;
}

void Bench::check(const std::string& text) {
  std::printf("check %s\n", text.c_str());
  std::fflush(stdout);
}

void Bench::memory(const char* label) {
  const long hwm = procStatusKb("VmHWM"), rss = procStatusKb("VmRSS");
  std::printf("mem %s vmhwm_kb %ld vmrss_kb %ld rss_bytes_per_row %.1f\n", label, hwm, rss,
              n_ ? (rss - baseRssKb_) * 1024.0 / static_cast<double>(n_) : 0.0);
  std::fflush(stdout);
}

}  // namespace bench

int main(int argc, char** argv) {
  long n = 1000000, m = 100000;
  if (argc > 3 || (argc > 1 && !bench::parseCount(argv[1], 1, n)) ||
      (argc > 2 && !bench::parseCount(argv[2], 100, m))) {
    std::fprintf(stderr, "usage: %s [N] [M>=100]\n", argv[0]);
    return 2;
  }
  try {
    bench::Bench b(n, m);
    b.memory("start");
    for (auto phase : bench::kPhases) phase(b);
    b.memory("end");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
