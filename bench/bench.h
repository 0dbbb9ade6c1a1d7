// The benchmark runner's shared state and reporting.
//
// A phase is one function taking the Bench: it prepares what it needs
// untimed, then runs its measured work inside measure(), which prints
//   phase <name> <seconds> <ops> <ops_per_sec>
// Phases print `check` lines (results that prove the work was done) and the
// runner prints `mem` lines (peak and current resident memory), the same
// line format the peer programs print. To add a phase, write its function
// (declared in phases.h) and list it in bench_main.cpp.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "bench_data.h"

namespace bench {

class Bench {
 public:
  Bench(long n, long m);

  long n() const { return n_; }
  long m() const { return m_; }
  const Workload& workload() const { return workload_; }

  // The first N rows of the data stream as an array of row arrays, built
  // (untimed) on first use; stream() continues with row N + 1.
  const host::ArrayRef& rows();
  DataStream& stream() { return stream_; }

  // Runs `body` once under a steady clock and prints the phase line.
  template <class Body>
  void measure(const char* name, long ops, Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    std::forward<Body>(body)();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("phase %s %.6f %ld %.0f\n", name, seconds, ops, ops / seconds);
    std::fflush(stdout);
  }

  // Prints "check <text>".
  void check(const std::string& text);
  // Prints "mem <label> vmhwm_kb .. vmrss_kb .. rss_bytes_per_row ..", the
  // growth of resident memory since the runner started, per row (N).
  void memory(const char* label);

 private:
  long n_, m_;
  Workload workload_;
  DataStream stream_;
  host::ArrayRef rows_;
  long baseRssKb_;
};

}  // namespace bench
