// AScanExact and AScanAlwaysExact: the server's own array search.
#include <gtest/gtest.h>

#include "host/value/codeblock.h"
#include "host/value/settings.h"
#include "server/core/ascan.h"
#include "support/mem_table.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using host::Usual;
using namespace qvtest;

using AScanTest = HostTest;

// Builds an array of whole numbers in the order given.
Usual numbers(std::initializer_list<int> values) {
  Usual a(host::ArrayData::make());
  for (int v : values) a.asArray().push_back(Usual(v));
  return a;
}

// Traces: with exact off, "AB" matches "ABC" at 1, and "AB " answers "AB" only then. Count -4 with
// no start scans back from the end and finds 2 at 4, and start 3 with -3 scans back to 2. Start 4
// is past three elements, start 2 with count 5 never reaches the 1, and start 1 with count 2 stops
// before the 3, so each gives 0. A NIL or string target gives 0.
TEST_F(AScanTest, FindsByTheExactSettingFromAStartOverACount) {
  struct Case {
    Usual target, search, start, count;
    uint32_t exactOn, exactOff;
  } cases[] = {
      {arr({Usual("AB"), Usual("ABC")}), Usual("ABC"), {}, {}, 2, 2},
      {arr({Usual("ABC"), Usual("AB")}), Usual("AB"), {}, {}, 2, 1},
      {arr({Usual("AB ")}), Usual("AB"), {}, {}, 0, 1},
      {numbers({1, 2, 3, 2}), Usual(2), {}, Usual(-4), 4, 4},
      {numbers({1, 2, 3, 2}), Usual(2), Usual(3), Usual(-3), 2, 2},
      {numbers({1, 2, 3}), Usual(3), Usual(4), {}, 0, 0},
      {numbers({1, 2, 3}), Usual(1), Usual(2), Usual(5), 0, 0},
      {numbers({1, 2, 3}), Usual(3), Usual(1), Usual(2), 0, 0},
      {numbers({1, 2, 3}), Usual(3), Usual(2), {}, 3, 3},
      {arr({}), Usual(1), {}, {}, 0, 0},
      {Usual(), Usual(1), {}, {}, 0, 0},
      {Usual("123"), Usual("1"), {}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    host::SetExact(true);
    EXPECT_EQ(qv::AScanExact(c.target, c.search, c.start, c.count), c.exactOn);
    host::SetExact(false);
    EXPECT_EQ(qv::AScanExact(c.target, c.search, c.start, c.count), c.exactOff);
  }
}

// The block runs on each element until it answers true, so it sees 5 and 7 but never 9.
TEST_F(AScanTest, ABlockDecidesAndMustAnswerALogic) {
  const Usual target = numbers({5, 7, 9});
  std::vector<int> seen;
  const Usual over6(host::makeNativeBlock([&](std::span<const Usual> a) {
    seen.push_back(a[0].asLong());
    return Usual(a[0].asLong() > 6);
  }));
  EXPECT_EQ(qv::AScanExact(target, over6), 2u);
  EXPECT_EQ(seen, (std::vector<int>{5, 7}));
  const Usual answersANumber(
      host::makeNativeBlock([](std::span<const Usual>) { return Usual(1); }));
  // A block answering a number is raised with code 33 instead of being taken as false.
  EXPECT_EQ(raisedCode([&] { qv::AScanExact(target, answersANumber); }), 33u);
}

// Exact off is set, yet "AB" is found only at 2.
TEST_F(AScanTest, AlwaysExactIgnoresTheSettingAndTurnsBackOnlyWithoutAStart) {
  host::SetExact(false);
  const Usual names = arr({Usual("ABC"), Usual("AB")});
  EXPECT_EQ(qv::AScanAlwaysExact(names, Usual("AB")), 2u);
  // A count of 0 searches nothing.
  EXPECT_EQ(qv::AScanAlwaysExact(names, Usual("ABC"), Usual(1), Usual(0)), 0u);
  const Usual twos = numbers({2, 1, 2});
  // With no start a negative count scans back from the end, finding 2 at 3.
  EXPECT_EQ(qv::AScanAlwaysExact(twos, Usual(2), Usual(), Usual(-3)), 3u);
  // With a start of 3, a count of -3 does not scan backwards, so nothing is found.
  EXPECT_EQ(qv::AScanAlwaysExact(twos, Usual(2), Usual(3), Usual(-3)), 0u);
  // Start 2 with count 2 covers elements 2 and 3, and element 3 holds 2.
  EXPECT_EQ(qv::AScanAlwaysExact(twos, Usual(2), Usual(2), Usual(2)), 3u);
}

}  // namespace
