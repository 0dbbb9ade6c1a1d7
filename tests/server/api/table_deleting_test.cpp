// The typed API's deleting, recalling, packing and zapping, its filter, its
// counts and field captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/value/codeblock.h"
#include "qv/qv.h"
#include "support/settings_fixture.h"

namespace {

using qv::Value;

using TypedDeletingTest = qvtest::HostTest;

// N N 3 holding 1 .. count.
qv::Table numbers(int count) {
  // The single N field is three digits wide, so count must stay below 1000, and goTop leaves the
  // caller on record 1.
  qv::Table t = qv::Table::create({{"N", 'N', 3}});
  for (int i = 1; i <= count; ++i) t.append({i});
  t.goTop();
  return t;
}

// Collects N through records(), so a set filter or deletion setting decides which records appear,
// in walk order.
std::vector<int> values(qv::Table& t) {
  std::vector<int> out;
  const qv::Field n = t.field("N");
  for (const qv::Record& r : t.records()) out.push_back(r.get<int32_t>(n));
  return out;
}

// Trace: records hold 1..6; record 2 is marked and record 4 is erased outright, so five remain and
// record 4 now holds 5. Marking with N > 4 adds the records holding 5 and 6, so three are deleted.
// Recalling 2 and packing keeps {1, 2, 3}, and erasing two from record 1 keeps {3}.
TEST_F(TypedDeletingTest, MarkEraseRecallAndPack) {
  qv::Table t = numbers(6);
  t.goTo(2);
  EXPECT_TRUE(t.markDeleted());
  EXPECT_TRUE(t.deleted());
  t.goTo(4);
  EXPECT_TRUE(t.erase());
  EXPECT_EQ(t.lastRec(), 5u);
  EXPECT_EQ(t.recNo(), 4u) << "the record that followed, renumbered";
  EXPECT_EQ(t.get<int32_t>(t.field("N")), 5);
  EXPECT_TRUE(t.markDeleted({.forCondition = "N > 4"}));
  // The for block reads t.deleted() on each visited record, so it counts marked records rather
  // than comparing any value.
  EXPECT_EQ(
      t.count({.forBlock = Value(host::makeNativeBlock([&](auto) { return Value(t.deleted()); }))}),
      3u);
  t.goTo(2);
  EXPECT_TRUE(t.recall());
  EXPECT_TRUE(t.pack());
  EXPECT_EQ(values(t), (std::vector<int>{1, 2, 3}));
  t.goTo(1);
  EXPECT_TRUE(t.erase({.next = 2}));
  EXPECT_EQ(values(t), (std::vector<int>{3}));
  t.zap();
  EXPECT_EQ(t.lastRec(), 0u);
  EXPECT_TRUE(t.eof());
}

// Only the odd values 1, 3 and 5 pass the filter; counts, next and while all see just those.
TEST_F(TypedDeletingTest, AFilterHidesRecordsFromWalksAndCounts) {
  qv::Table t = numbers(5);
  t.setFilter("N % 2 == 1");
  EXPECT_EQ(t.filter(), "N % 2 == 1");
  EXPECT_EQ(values(t), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(t.count(), 3u);
  t.goTop();
  // From the top, next 2 covers the first two visible records (1 and 3), not records 1 and 2.
  EXPECT_EQ(t.count({.next = 2}), 2u);
  t.goTop();
  EXPECT_EQ(t.count({.whileCondition = "N < 4"}), 2u);
  t.setFilter(qv::ConditionBlock{Value(host::makeNativeBlock([](auto) { return Value(true); }))});
  // A block filter has no source text to give back, so filter() answers "UNKNOWN".
  EXPECT_EQ(t.filter(), "UNKNOWN");
  t.clearFilter();
  EXPECT_EQ(t.filter(), "");
  EXPECT_EQ(t.count(), 5u);
}

// Refused conditions and wrong argument types throw qv::Error naming the call, while a read-only
// table's refusals only return false.
TEST_F(TypedDeletingTest, FailuresFollowTheErrorPolicy) {
  qv::Table t = numbers(3);
  try {
    t.setFilter("N >");
    FAIL() << "a condition the compiler refuses is thrown";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.operation(), "SETFILTER");
  }
  try {
    t.count({.forBlock = Value(1)});
    FAIL() << "a for condition that is no block is thrown";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.operation(), "COUNT");
    EXPECT_EQ(e.argument(), "cbForBlock");
  }
  // One row holding 1, so lastRec stays 1 after the refused erase and pack.
  qv::Table readOnly = qv::Table::create({{"N", 'N', 3}}, {{1}}, {.readOnly = true});
  EXPECT_FALSE(readOnly.erase()) << "refused without an error";
  EXPECT_FALSE(readOnly.pack());
  EXPECT_EQ(readOnly.lastRec(), 1u);
}

TEST_F(TypedDeletingTest, AFieldsCaptionIsItsName) {
  qv::Table t = numbers(1);
  EXPECT_EQ(t.caption(t.field("N")), "N");
}

}  // namespace
