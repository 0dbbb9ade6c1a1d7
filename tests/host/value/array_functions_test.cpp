// Array functions at their bounds, deep copies with cycles, and searching
// and sorting with well- and ill-behaved blocks.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <vector>

#include "host/value/array_functions.h"
#include "host/value/codeblock.h"
#include "host/value/settings.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using ArrayFunctionsTest = qvtest::HostTest;
using qvtest::raisedCode;

// NIL, passed for the optional start and count and used as a search value.
const Usual kNil;

Usual arrayOf(std::initializer_list<Usual> items) {
  return Usual(ArrayData::of(items));
}

// Gives -999 for any element that is not a Long, so NIL slots can be compared inside one vector.
std::vector<int32_t> longs(const Usual& a) {
  std::vector<int32_t> out;
  for (const Usual& v : a.asArray()) out.push_back(v.isLong() ? v.asLong() : -999);
  return out;
}

// The native function gets the block's arguments as a span.
Usual block(NativeBlock::Fn fn) {
  return Usual(makeNativeBlock(std::move(fn)));
}

// AAdd returns the value it added. ASize pads with NIL or cuts the array off. Negative or NIL
// sizes, and a non-array, raise code 1.
TEST_F(ArrayFunctionsTest, LengthAppendSizeTail) {
  const Usual a = arrayOf({1, 2});
  EXPECT_EQ(ALen(a).asLong(), 2);
  EXPECT_EQ(AAdd(a, 3).asLong(), 3);
  EXPECT_EQ(longs(a), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(ATail(a).asLong(), 3);
  ASize(a, 5);
  EXPECT_EQ(ALen(a).asLong(), 5);
  EXPECT_TRUE(a.asArray()[4].isNil());
  ASize(a, 1);
  EXPECT_EQ(longs(a), (std::vector<int32_t>{1}));
  ASize(a, 0);
  EXPECT_TRUE(ATail(a).isNil());
  EXPECT_EQ(raisedCode([&] { ASize(a, -1); }), 1u);
  EXPECT_EQ(raisedCode([&] { ASize(a, 1e12); }), 11u);  // refused before allocating
  EXPECT_EQ(raisedCode([&] { ASize(a, kNil); }), 1u);
  EXPECT_EQ(raisedCode([] { ALen("abc"); }), 1u);
  EXPECT_EQ(raisedCode([] { AAdd(kNil, 1); }), 1u);
}

// ADel shifts the later elements left and puts NIL last. AIns shifts right from the position,
// drops the last element and puts NIL at the position. So AIns at 2 on {1, 2, 3} gives {1, NIL,
// 2}.
TEST_F(ArrayFunctionsTest, DeleteAndInsertKeepTheLength) {
  struct Case {
    Usual (*fn)(const Usual&, const Usual&);
    int pos;
    std::vector<int32_t> want;  // -999 for NIL
  } cases[] = {
      {&ADel, 1, {2, 3, -999}}, {&ADel, 3, {1, 2, -999}}, {&AIns, 1, {-999, 1, 2}},
      {&AIns, 3, {1, 2, -999}}, {&AIns, 2, {1, -999, 2}},
  };
  for (const Case& c : cases) {
    const Usual a = arrayOf({1, 2, 3});
    c.fn(a, c.pos);
    EXPECT_EQ(longs(a), c.want) << c.pos;
  }
  // Positions 0, 4 and -1, and any position in an empty array, raise code 2 and change nothing.
  for (auto fn : {&ADel, &AIns}) {
    const Usual a = arrayOf({1, 2, 3});
    for (const Usual& pos : {Usual(0), Usual(4), Usual(-1)}) {
      EXPECT_EQ(raisedCode([&] { fn(a, pos); }), 2u);
    }
    EXPECT_EQ(raisedCode([&] { fn(arrayOf({}), 1); }), 2u);
    EXPECT_EQ(longs(a), (std::vector<int32_t>{1, 2, 3}));
  }
}

// AClone copies each array once: the inner array held twice is copied once and shared in the copy,
// and the fourth element, the outer array itself, becomes the copy.
TEST_F(ArrayFunctionsTest, CloneIsDeepAndKeepsSharingAndCycles) {
  const Usual inner = arrayOf({1});
  const Usual outer = arrayOf({inner, inner, "text"});
  outer.asArray().push_back(outer);  // a cycle
  const Usual copy = AClone(outer);
  ArrayData& c = copy.asArray();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_NE(c[0].identity(), inner.identity());
  EXPECT_EQ(c[0].identity(), c[1].identity());  // shared once, copied once
  EXPECT_EQ(c[3].identity(), copy.identity());  // the cycle points at the copy
  // Writing into the copied inner array leaves the original untouched.
  c[0].asArray()[0] = 2;
  EXPECT_EQ(inner.asArray()[0].asLong(), 1);
  // Break both cycles so that the arrays can be freed.
  outer.asArray()[3] = kNil;
  c[3] = kNil;
}

// A chain 200000 arrays deep, each holding the next. The walk down first elements to the empty
// innermost array shows that the clone kept every level.
TEST_F(ArrayFunctionsTest, CloneOfDeepNestingUsesNoRecursion) {
  Usual chain = arrayOf({});
  for (int i = 0; i < 200000; ++i) chain = arrayOf({chain});
  const Usual copy = AClone(chain);
  int depth = 0;
  for (const Usual* at = &copy; !at->asArray().empty(); at = &at->asArray()[0]) ++depth;
  EXPECT_EQ(depth, 200000);
  // A non-array raises code 1.
  EXPECT_EQ(raisedCode([] { AClone(5); }), 1u);
}

// Start is 1-based. A negative count scans backward, from the end when start is NIL. Start 5 with
// count -5 checks elements 5, 4 and 3 and finds "abc" at 3. Start 2 with count 1 checks only
// element 2 and gives 0. Start 7, one past the end, and a count of 0 find nothing. A count of 1e12
// is cut to the array.
TEST_F(ArrayFunctionsTest, ScanByValue) {
  const Usual a = arrayOf({"ab", 1, "abc", kNil, 2.0, "ab"});
  struct Case {
    Usual search, start, count;
    int want;
  } cases[] = {
      {"ab", kNil, kNil, 1}, {"ab", 2, kNil, 3},  // "abc" = "ab" with SetExact off
      {"ab", 4, kNil, 6},    {"ab", kNil, -6, 6},   {"ab", 5, -5, 3},      {"ab", 2, 1, 0},
      {2, kNil, kNil, 5},    {kNil, kNil, kNil, 4}, {"zz", kNil, kNil, 0}, {"ab", 7, kNil, 0},
      {"ab", 0, -3, 0},      {"ab", 1, 0, 0},       {1, 1, 1e12, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AScan(a, c.search, c.start, c.count).asLong(), c.want) << c.want;
  // With exact comparison, "abc" no longer matches, so the search from 2 reaches element 6. A
  // start of 0 or 8, a negative start, or start 7 going backward, then raises code 2.
  SetExact(true);
  EXPECT_EQ(AScan(a, "ab", 2).asLong(), 6);
  for (const auto& [start, count] :
       {std::pair<Usual, Usual>{0, kNil}, {8, kNil}, {-1, -1}, {7, -1}}) {
    EXPECT_EQ(raisedCode([&] { AScan(a, "ab", start, count); }), 2u);
  }
  EXPECT_EQ(raisedCode([] { AScan("ab", "a"); }), 1u);
  EXPECT_EQ(AScan(arrayOf({}), 1).asLong(), 0);
}

// The block gets one element at a time and must return a logic. A block returning a number raises
// code 1.
TEST_F(ArrayFunctionsTest, ScanByBlock) {
  const Usual a = arrayOf({5, 7, 9});
  EXPECT_EQ(
      AScan(a, block([](std::span<const Usual> x) { return Usual(x[0].asLong() > 6); })).asLong(),
      2);
  EXPECT_EQ(raisedCode([&] { AScan(a, block([](std::span<const Usual>) { return Usual(1); })); }),
            1u);
  // A block that empties the array mid-search ends the search.
  const Usual shrinking = block([&](std::span<const Usual>) {
    a.asArray().resize(0);
    return Usual(false);
  });
  // The first call empties the array, so the scan stops and finds nothing.
  EXPECT_EQ(AScan(a, shrinking).asLong(), 0);
}

// A count past the end is cut, so ASort(b, 4, 100) sorts only elements 4 and 5. A start of 6 on
// five elements is accepted, while 0 or 7 raises code 2.
TEST_F(ArrayFunctionsTest, SortByDefaultOrderAndRanges) {
  const Usual a = arrayOf({3, 1, 2, 5, 4});
  ASort(a);
  EXPECT_EQ(longs(a), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  const Usual b = arrayOf({5, 4, 3, 2, 1});
  ASort(b, 2, 3);
  EXPECT_EQ(longs(b), (std::vector<int32_t>{5, 2, 3, 4, 1}));
  ASort(b, 4, 100);
  EXPECT_EQ(longs(b), (std::vector<int32_t>{5, 2, 3, 1, 4}));
  ASort(b, 6);  // one past the end: nothing to sort
  const Usual strings = arrayOf({"b", "a", "c"});
  ASort(strings);
  EXPECT_EQ(strings.asArray()[0].asString(), "a");

  for (const auto& [start, count] : {std::pair<Usual, Usual>{0, kNil}, {7, kNil}}) {
    EXPECT_EQ(raisedCode([&] { ASort(b, start, count); }), 2u);
  }
  // A negative count, a fourth argument that is not a block, and a mix of numbers and strings each
  // raise code 1.
  EXPECT_EQ(raisedCode([&] { ASort(b, 1, -1); }), 1u);
  EXPECT_EQ(raisedCode([&] { ASort(b, 1, 2, 5); }), 1u);
  const Usual mixed = arrayOf({2, "a", 1});
  EXPECT_EQ(raisedCode([&] { ASort(mixed); }), 1u);
  EXPECT_EQ(mixed.asArray()[0].asLong(), 2);  // unchanged after an error
}

TEST_F(ArrayFunctionsTest, SortWithBlocks) {
  // Stable: pairs sorted by their first element keep the order of equals.
  const Usual pairs = arrayOf({arrayOf({2, 1}), arrayOf({1, 2}), arrayOf({2, 3}), arrayOf({1, 4})});
  // The block gets two elements and returns true when the first goes before the second.
  ASort(pairs, kNil, kNil, block([](std::span<const Usual> x) {
          return Usual(x[0].asArray()[0].asLong() < x[1].asArray()[0].asLong());
        }));
  std::vector<int32_t> seconds;
  for (const Usual& p : pairs.asArray()) seconds.push_back(p.asArray()[1].asLong());
  EXPECT_EQ(seconds, (std::vector<int32_t>{2, 4, 1, 3}));

  // A greater-than block sorts in descending order. A block returning NIL raises code 1 and leaves
  // the array in its previous order.
  const Usual a = arrayOf({1, 3, 2});
  ASort(a, kNil, kNil,
        block([](std::span<const Usual> x) { return Usual(x[0].asLong() > x[1].asLong()); }));
  EXPECT_EQ(longs(a), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(
      raisedCode([&] { ASort(a, kNil, kNil, block([](std::span<const Usual>) { return kNil; })); }),
      1u);
  EXPECT_EQ(longs(a), (std::vector<int32_t>{3, 2, 1}));
}

// Blocks that answer at random or always true must still neither lose nor repeat an element:
// sorted again, the result must be 0 to 999. The fixed seed makes a failure repeat.
TEST_F(ArrayFunctionsTest, InconsistentBlocksStillGiveAPermutation) {
  std::mt19937 rng(7);
  const Usual random = block([&](std::span<const Usual>) { return Usual(rng() % 2 == 0); });
  const Usual always = block([](std::span<const Usual>) { return Usual(true); });
  for (const Usual& before : {random, always}) {
    const Usual a = Usual(ArrayData::make());
    for (int i = 0; i < 1000; ++i) a.asArray().push_back(i);
    ASort(a, kNil, kNil, before);
    std::vector<int32_t> got = longs(a);
    std::sort(got.begin(), got.end());
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(got[i], i);
  }
  // A block that empties the array while it is sorted.
  const Usual a = arrayOf({3, 2, 1});
  // The first call empties the array, and the sort must still end with it empty.
  ASort(a, kNil, kNil, block([&](std::span<const Usual>) {
          a.asArray().resize(0);
          return Usual(true);
        }));
  EXPECT_EQ(ALen(a).asLong(), 0);
}

}  // namespace
