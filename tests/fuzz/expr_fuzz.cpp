// libFuzzer harness for the expression compiler and evaluator.
//
// Each input is a text: it must either compile or raise a host error, and a
// compiled block, evaluated with a few arguments over a small data server as
// field context, must either return or raise a host error. Anything else
// (a crash, a sanitizer report, another exception, a hang) is a finding.
// The seeded random-input test in tests/host/expr runs the same check in the
// normal suite; this harness is for longer runs.
//
// Build (needs clang++; with another compiler the target `fuzzers` builds
// every harness in a separate clang tree inside the build directory):
//   cmake --preset release
//   cmake --build build/release --target fuzzers
// The binary is build/release/tests/fuzz/fuzzers-build/expr_fuzz (with a
// clang project compiler: target expr_fuzz, build/release/tests/fuzz/expr_fuzz).
// Run, keeping the corpus between runs:
//   mkdir -p /tmp/expr_corpus
//   <binary> -max_len=512 -max_total_time=600 -rss_limit_mb=4096 /tmp/expr_corpus
// (Functions such as Replicate may legitimately build texts of up to 1 GiB,
// hence the memory limit.)
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../host/expr/row_server.h"
#include "host/expr/compiler.h"
#include "host/value/eval.h"

namespace {

struct Fixture {
  host::Ref<qvtest::RowServer> server = qvtest::RowServer::make(
      {"NAME", "AGE"}, host::ArrayData::of({host::Usual(
                           host::ArrayData::of({host::Usual("smith"), host::Usual(42)}))}));
  host::Usual args[4] = {host::Usual(server), host::Usual(3), host::Usual("text"),
                         host::Usual(host::ArrayData::of({host::Usual(1)}))};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* fixture = new Fixture();
  host::FieldContextScope context(fixture->server.get());
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const host::Usual block(host::Compile(text));
    host::Eval(block, std::span<const host::Usual>(fixture->args));
  } catch (const host::RaisedError&) {
    // A clear refusal is the expected outcome for most inputs.
  }
  return 0;
}
