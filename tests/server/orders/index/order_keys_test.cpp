// Keys as the index keeps them, the errors it raises, probes under SetExact,
// cursors and compaction.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/value/array_data.h"
#include "host/value/compare.h"
#include "host/value/settings.h"
#include "index_test_support.h"
#include "support/settings_fixture.h"

namespace qvtest {
namespace {

using host::Date;
using host::Usual;

using OrderKeysTest = HostTest;

TEST_F(OrderKeysTest, KeysComeBackExactlyAsGiven) {
  OrderIndex numbers({.unique = true});
  const Usual keys[] = {Usual(3), Usual::fromFloat(2.5, 10, 2),
                        Usual::fromNumber(host::UsualType::DWord, 7), Usual(-1.25)};
  for (RowId row = 0; row < 4; ++row) numbers.insert(row + 1, keys[row]);
  numbers.insert(5, Usual::fromFloat(3.0, 8, 1));  // equal to LONG 3: a duplicate
  for (RowId row = 0; row < 4; ++row) {
    EXPECT_TRUE(sameUsual(numbers.keyOf(row + 1), keys[row])) << row;
    EXPECT_EQ(numbers.keyValType(row + 1), 'N');
  }
  EXPECT_EQ(numbers.stateOf(5), RowState::Duplicate);
  EXPECT_TRUE(sameUsual(numbers.keyOf(5), Usual::fromFloat(3.0, 8, 1)));
  EXPECT_TRUE(numbers.keyEquals(1, Usual(3.0)));  // by value, as `==`
  EXPECT_FALSE(numbers.keyEquals(1, Usual("3")));

  // The duplicate that takes the element's place keeps showing the key the
  // element stood with.
  numbers.remove(1);
  EXPECT_EQ(numbers.stateOf(5), RowState::Element);
  EXPECT_TRUE(sameUsual(numbers.keyOf(5), Usual(3)));
  numbers.checkIntegrity();

  const OrderIndex others = buildFromKeys({}, {Usual(Date{2460000}), Usual(Date{0})});
  EXPECT_TRUE(sameUsual(others.keyOf(1), Usual(Date{2460000})));
  EXPECT_EQ(others.keyValType(2), 'D');
  EXPECT_EQ(describe(others), "r2 r1");  // the empty date first
  const OrderIndex logic = buildFromKeys({}, {Usual(true), Usual(false)});
  EXPECT_EQ(describe(logic), "r2 r1");
  EXPECT_TRUE(logic.keyEquals(1, Usual(true)));
  EXPECT_EQ(logic.keyValType(1), 'L');
}

TEST_F(OrderKeysTest, NumbersOrderByValueAcrossKinds) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  // The host sorts NaN after every other number and finds it equal to itself.
  const OrderIndex index = buildFromKeys(
      {.unique = true},
      {Usual(2), Usual(-inf), Usual(0.0), Usual(-0.0), Usual(1.5), Usual(-3), Usual(inf),
       Usual::fromNumber(host::UsualType::Real8, 1.5), Usual(0), Usual(nan), Usual(-nan)});
  EXPECT_EQ(describe(index), "r2 r6 r3{4,9} r5{8} r1 r7 r10{11}");
}

TEST_F(OrderKeysTest, StringsOrderByBytesWithAProperPrefixFirst) {
  // Keys of one length live in a fixed-width arena; the first key of
  // another length moves them to per-row storage, order unchanged.
  OrderIndex index;
  const char* keys[] = {"AB", "A\xff", "AA", "B ", "A ", "\x01Z"};
  for (RowId row = 0; row < 6; ++row) index.insert(row + 1, Usual(keys[row]));
  EXPECT_EQ(describe(index), "r6 r5 r3 r1 r2 r4");
  index.insert(7, Usual(std::string_view("AB\0", 3)));
  index.insert(8, Usual("A"));
  index.insert(9, Usual(""));
  index.checkIntegrity();
  EXPECT_EQ(describe(index), "r9 r6 r8 r5 r3 r1 r7 r2 r4");
  EXPECT_TRUE(sameUsual(index.keyOf(7), Usual(std::string_view("AB\0", 3))));
  EXPECT_TRUE(index.keyEquals(1, Usual("AB")));
  EXPECT_FALSE(index.keyEquals(1, Usual("AB ")));  // `==` is exact
}

TEST_F(OrderKeysTest, LongStringKeysSharingTheirFirstBytesSortInFull) {
  // Keys alike in their first 8 and 16 bytes take the build's refinement
  // path; inserting the same keys one by one must give the same order.
  std::vector<Usual> keys;
  for (int i = 0; i < 300; ++i) {
    std::string key =
        "SAMECITYNAME" + std::string(i % 3 == 0 ? "  " : " ") + std::to_string(i * 7919 % 263);
    key.resize(22, ' ');
    keys.emplace_back(key);
  }
  for (bool descending : {false, true}) {
    for (bool unique : {false, true}) {
      const OrderOptions options{.unique = unique, .descending = descending};
      const OrderIndex built = buildFromKeys(options, keys);
      built.checkIntegrity();
      // Inserted in the order's direction, the first row of equal keys
      // stands, as in a build.
      OrderIndex inserted(options);
      for (size_t n = 0; n < keys.size(); ++n) {
        const size_t i = descending ? keys.size() - 1 - n : n;
        inserted.insert(static_cast<RowId>(i + 1), keys[i]);
      }
      EXPECT_EQ(describe(built), describe(inserted));
    }
  }
}

TEST_F(OrderKeysTest, KeysThatCannotBePlacedRaiseTheComparisonErrorAndChangeNothing) {
  OrderIndex index;
  index.insert(1, Usual(5));
  const host::Ref<host::Error> expected = raisedBy([] { host::Compare(Usual(5), Usual("A")); });
  const host::Ref<host::Error> got = raisedBy([&] { index.insert(2, Usual("A")); });
  EXPECT_EQ(got->GenCode, 1u);
  EXPECT_EQ(got->Description, expected->Description);
  EXPECT_EQ(got->ArgNum, expected->ArgNum);

  const std::function<void()> refused[] = {
      [&] { index.insert(2, Usual()); },
      [&] { index.insert(2, Usual(host::ArrayData::of({}))); },
      [&] { index.insert(1, Usual(6)); },  // already held
      [&] { index.insert(qv::orders::kGoneRow, Usual(6)); },
      [&] { index.countLess(Usual(Date{1})); },
      [&] { index.countLessEqual(Usual()); },
  };
  for (const auto& action : refused) EXPECT_EQ(raisedBy(action)->GenCode, 1u);
  index.checkIntegrity();
  EXPECT_EQ(describe(index), "r1");
  EXPECT_EQ(index.stateOf(2), RowState::Absent);

  OrderIndexBuilder builder({});
  builder.add(1, Usual("A"));
  EXPECT_EQ(raisedBy([&] { builder.add(2, Usual(1)); })->GenCode, 1u);
  EXPECT_EQ(raisedBy([&] { builder.add(1, Usual("B")); })->GenCode, 1u);
  builder.add(2, Usual("B"));
  EXPECT_EQ(describe(builder.build()), "r1 r2");
}

TEST_F(OrderKeysTest, AnEmptyOrderTakesAnyFamily) {
  OrderIndex index;
  EXPECT_EQ(index.countLess(Usual("anything")), 0u);  // nothing to compare with
  index.insert(1, Usual(5));
  index.remove(1);
  index.insert(1, Usual("A"));
  EXPECT_EQ(index.family(), qv::orders::KeyFamily::String);
  index.clear();
  EXPECT_EQ(index.family(), qv::orders::KeyFamily::None);
  index.insert(3, Usual(Date{10}));
  index.checkIntegrity();
  EXPECT_EQ(describe(index), "r3");
}

struct ProbeCase {
  const char* probe;
  bool exact;
  uint32_t less;
  uint32_t lessEqual;
};

TEST_F(OrderKeysTest, StringProbesFollowTheHostComparisonUnderSetExact) {
  // Keys in value order: "", "AB", "AB ", "ABC", "ABD", "B".
  const ProbeCase cases[] = {
      {"AB", false, 1, 5},                       // not exact: a key compares on its first 2 bytes
      {"AB", true, 1, 3},                        // exact: "AB" and "AB " are equal to it
      {"AB ", false, 2, 3},                      // "AB" is a proper prefix of "AB ", hence less
      {"AB   ", true, 1, 3}, {"", false, 0, 6},  // an empty probe matches everything
      {"", true, 0, 1},      {"ABCD", false, 4, 4}, {"ZZ", true, 6, 6}, {"A", true, 1, 1},
  };
  for (bool descending : {false, true}) {
    const OrderIndex index = buildFromKeys(
        {.descending = descending},
        {Usual("ABD"), Usual("AB "), Usual(""), Usual("B"), Usual("AB"), Usual("ABC")});
    for (const ProbeCase& c : cases) {
      host::SetExact(c.exact);
      EXPECT_EQ(index.countLess(Usual(c.probe)), c.less)
          << '"' << c.probe << "\" exact " << c.exact;
      EXPECT_EQ(index.countLessEqual(Usual(c.probe)), c.lessEqual)
          << '"' << c.probe << "\" exact " << c.exact;
    }
  }
}

TEST_F(OrderKeysTest, ProbesOfOtherFamiliesCompareByValue) {
  const OrderIndex numbers =
      buildFromKeys({.unique = true}, {Usual(1), Usual(2.5), Usual(2), Usual(2.0)});
  EXPECT_EQ(numbers.countLess(Usual(2)), 1u);
  EXPECT_EQ(numbers.countLessEqual(Usual(2.0)), 2u);  // 2 and 2.0 are one element
  EXPECT_EQ(numbers.countLessEqual(Usual::fromNumber(host::UsualType::DWord, 3)), 3u);
  EXPECT_EQ(numbers.countLess(Usual(std::nan(""))), 3u);  // NaN above every number
  EXPECT_EQ(numbers.countLessEqual(Usual(-std::numeric_limits<double>::infinity())), 0u);

  const OrderIndex dates = buildFromKeys({.descending = true}, {Usual(Date{5}), Usual(Date{9})});
  EXPECT_EQ(dates.countLess(Usual(Date{9})), 1u);
  EXPECT_EQ(dates.countLessEqual(Usual(Date{9})), 2u);
  const OrderIndex logic = buildFromKeys({}, {Usual(true), Usual(false), Usual(true)});
  EXPECT_EQ(logic.countLess(Usual(true)), 1u);
  EXPECT_EQ(logic.countLessEqual(Usual(false)), 1u);
}

TEST_F(OrderKeysTest, CursorsStepInTheDirectionAcrossLongRunsOfDuplicates) {
  // Groups of 150 equal keys: most leaves hold duplicates only, so a step
  // must pass whole leaves without an element.
  std::vector<Usual> keys;
  for (int i = 0; i < 3000; ++i) keys.emplace_back(i / 150);
  for (bool descending : {false, true}) {
    const OrderIndex index = buildFromKeys({.unique = true, .descending = descending}, keys);
    ASSERT_EQ(index.size(), 20u);
    OrderIndex::Cursor cursor = index.cursorAt(1);
    for (uint32_t position = 1; position <= 20; ++position) {
      ASSERT_TRUE(cursor.valid());
      EXPECT_EQ(cursor.position(), position);
      EXPECT_EQ(cursor.row(), index.rowAt(position));
      cursor.next();
    }
    EXPECT_FALSE(cursor.valid());
    cursor = index.cursorOf(index.rowAt(20));
    for (uint32_t position = 20; position >= 1; --position) {
      EXPECT_EQ(cursor.row(), index.rowAt(position));
      cursor.prev();
    }
    EXPECT_FALSE(cursor.valid());
  }
}

TEST_F(OrderKeysTest, MisusedCursorsAndPositionsRaise) {
  OrderIndex index = buildFromKeys({}, {Usual(1), Usual(2)});
  OrderIndex::Cursor cursor = index.cursorAt(2);
  cursor.next();
  EXPECT_EQ(raisedBy([&] { cursor.row(); })->GenCode, 1u);  // off the order
  cursor = index.cursorAt(1);
  index.insert(3, Usual(3));
  EXPECT_FALSE(cursor.current());
  EXPECT_EQ(raisedBy([&] { cursor.next(); })->GenCode, 1u);  // stale
  EXPECT_EQ(raisedBy([&] { index.rowAt(0); })->GenCode, 2u);
  EXPECT_EQ(raisedBy([&] { index.rowAt(4); })->GenCode, 2u);
  EXPECT_EQ(raisedBy([&] { index.cursorAt(4); })->GenCode, 2u);
  EXPECT_EQ(raisedBy([&] { index.cursorOf(7); })->GenCode, 1u);
  // Asking after a row that is not held is no misuse.
  EXPECT_TRUE(index.keyOf(7).isNil());
  EXPECT_EQ(index.keyValType(7), 'U');
  EXPECT_FALSE(index.keyEquals(7, Usual(1)));
}

TEST_F(OrderKeysTest, RenamingRowsKeepsTheOrderAndRefusesBadTables) {
  using qv::orders::kGoneRow;
  OrderIndex index({.unique = true});
  const int keys[] = {0, 0, 5, 3, 5, 0, 1};  // by row; rows 1 and 5 are not held
  for (RowId row = 1; row <= 6; ++row) {
    if (keys[row]) index.insert(row, Usual(keys[row]));
  }
  index.remove(3);  // erased from the table: row 3 goes in the compaction
  EXPECT_EQ(describe(index), "r6 r2{4}");
  const std::vector<std::vector<RowId>> refused = {
      {0, 1, 2, kGoneRow, kGoneRow, 4, 5},  // a held row gone
      {0, 1, 2, kGoneRow, 1, 4, 5},         // decreasing
      {0, 2, 3, kGoneRow, 3, 4, 7},         // an id grows
      {0, 1, 2, kGoneRow, 3, 4},            // the table stops short
  };
  for (const auto& table : refused) {
    EXPECT_EQ(raisedBy([&] { index.renameRows(table); })->GenCode, 1u);
    EXPECT_EQ(describe(index), "r6 r2{4}");
  }
  index.renameRows(std::vector<RowId>{0, 1, 2, kGoneRow, 3, 4, 5});
  index.checkIntegrity();
  EXPECT_EQ(describe(index), "r5 r2{3}");
  EXPECT_EQ(index.positionOf(2), 2u);
  EXPECT_TRUE(sameUsual(index.keyOf(3), Usual(5)));
  EXPECT_EQ(index.stateOf(6), RowState::Absent);
}

}  // namespace
}  // namespace qvtest
