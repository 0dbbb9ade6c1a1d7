// The server's orders against the reference model on seeded random
// sequences of steps, compared after every step (see differential_run.h).
//
// The normal run takes a few seconds. For longer manual runs:
//   QV_MODEL_ITERATIONS=<runs>   how many runs (default 300; 60 in builds
//                                with AddressSanitizer, where a step costs
//                                some thirty times more)
//   QV_MODEL_SEED=<seed>         the first run's seed (default 1); run k uses
//                                seed + k, so a failing run is repeated alone
//                                with its own seed and QV_MODEL_ITERATIONS=1
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "differential_run.h"
#include "support/settings_fixture.h"

namespace qvmodel {
namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr uint64_t kDefaultRuns = 60;
#else
constexpr uint64_t kDefaultRuns = 300;
#endif

uint64_t fromEnvironment(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

class OrdersDifferentialTest : public qvtest::HostTest {};

TEST_F(OrdersDifferentialTest, ServerAgreesWithTheModelAfterEveryStep) {
  const uint64_t runs = fromEnvironment("QV_MODEL_ITERATIONS", kDefaultRuns);
  const uint64_t firstSeed = fromEnvironment("QV_MODEL_SEED", 1);
  constexpr int kSteps = 150;
  for (uint64_t seed = firstSeed; seed < firstSeed + runs; ++seed) {
    const host::Settings initial = host::settings();
    const std::string diff = DifferentialRun(seed).run(kSteps);
    host::settings() = initial;
    // The first disagreement is reported with its steps; later runs would
    // mostly repeat it.
    if (!diff.empty()) {
      FAIL() << "seed " << seed << " (QV_MODEL_SEED=" << seed
             << " QV_MODEL_ITERATIONS=1 repeats it):\n"
             << diff;
    }
  }
}

}  // namespace
}  // namespace qvmodel
