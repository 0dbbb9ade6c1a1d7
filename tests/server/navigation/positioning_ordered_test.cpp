// The positioning engine along an order: the sequence of records, hidden
// records, the flags after every kind of move, moves that start from
// records the order does not hold, and keys that moved under the current
// record.
#include <gtest/gtest.h>

#include "host/value/settings.h"
#include "support/nav_fixture.h"
#include "support/server_probe.h"

namespace {

using host::Usual;
using qvtest::NavTest;

using OrderedMoves = NavTest;

std::vector<Usual> numbers(std::initializer_list<int> values) {
  std::vector<Usual> out;
  for (int v : values) out.emplace_back(v);
  return out;
}

// Sets the filter to a C++ predicate on the record number.
void filterRecords(qv::qvMemTable& table, std::function<bool(uint32_t)> keep) {
  qv::ServerProbe::setFilterBlock(
      table, Usual(host::makeNativeBlock([keep](std::span<const Usual> args) {
        return Usual(keep(qvtest::recNo(*static_cast<qv::qvMemTable*>(args[0].asObject()))));
      })));
}

TEST_F(OrderedMoves, EqualKeysFollowRecordNumbersAndDescendingIsTheReverse) {
  serve("N", 3, 0, numbers({3, 1, 2, 1}));
  ASSERT_TRUE(makeOrder("UP"));
  EXPECT_EQ(walkForwards(), (std::vector<uint32_t>{2, 4, 3, 1}));
  ASSERT_TRUE(makeOrder("DOWN", true));
  ASSERT_TRUE(table->SetOrder(Usual("down"), Usual()));
  EXPECT_EQ(walkForwards(), (std::vector<uint32_t>{1, 3, 4, 2}));
  // Key numbers count in the order's direction.
  table->GoTo(Usual(2));
  EXPECT_EQ(table->OrderKeyNo().asInteger(), 4);
  EXPECT_EQ(table->OrderKeyNo(Usual("UP"), Usual()).asInteger(), 1);
}

TEST_F(OrderedMoves, FlagsAfterEachMove) {
  // Order: B(2) C(1) D(3).
  serve("C", 1, 0, {Usual("C"), Usual("B"), Usual("D")});
  ASSERT_TRUE(makeOrder("BYK"));
  struct Step {
    const char* what;
    std::function<bool()> move;
    uint32_t rec;
    bool bof, eof;
  };
  const std::vector<Step> steps = {
      {"top", [&] { return table->DBSGoTop(); }, 2, false, false},
      {"forward onto record 1 sets BOF", [&] { return table->DBSSkip(1); }, 1, true, false},
      {"past the end", [&] { return table->DBSSkip(5); }, 4, false, true},
      {"back from the end position", [&] { return table->DBSSkip(-1); }, 3, false, false},
      {"back two", [&] { return table->DBSSkip(-2); }, 2, false, false},
      {"back from the first key stays", [&] { return table->DBSSkip(-1); }, 2, false, false},
      {"bottom", [&] { return table->DBSGoBottom(); }, 3, false, false},
      {"go to a record", [&] { return table->DBSGoTo(1); }, 1, false, false},
      {"go to record 0", [&] { return table->DBSGoTo(0); }, 4, true, true},
      {"skip 0 changes nothing", [&] { return table->DBSSkip(0); }, 4, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_TRUE(s.move());
    EXPECT_EQ(recNo(), s.rec);
    EXPECT_EQ(table->Bof(), s.bof);
    EXPECT_EQ(table->Eof(), s.eof);
  }
}

TEST_F(OrderedMoves, HiddenRecordsArePassedOver) {
  serve("N", 3, 0, numbers({5, 4, 3, 2, 1}));  // order: records 5 4 3 2 1
  ASSERT_TRUE(makeOrder("BYK"));
  host::SetDeleted(true);
  Probe::setDeleted(*table, 5, true);  // records 5 and 3
  Probe::setDeleted(*table, 3, true);
  filterRecords(*table, [](uint32_t rec) { return rec != 1; });  // and record 1
  EXPECT_EQ(walkForwards(), (std::vector<uint32_t>{4, 2}));
  EXPECT_TRUE(table->GoBottom());
  EXPECT_EQ(recNo(), 2u);
  EXPECT_TRUE(table->Skip(Usual(-1)));
  EXPECT_EQ(recNo(), 4u);
  // Nothing visible behind: the first visible record at or after the start.
  EXPECT_TRUE(table->Skip(Usual(-1)));
  EXPECT_EQ(recNo(), 4u);
  EXPECT_FALSE(table->Bof());
  // Everything hidden: the end position, also backwards from it.
  filterRecords(*table, [](uint32_t) { return false; });
  EXPECT_TRUE(table->GoTop());
  EXPECT_EQ(recNo(), endRecord());
  EXPECT_TRUE(table->Eof());
  EXPECT_TRUE(table->Skip(Usual(-1)));
  EXPECT_EQ(recNo(), endRecord());
  EXPECT_TRUE(table->Eof());
}

TEST_F(OrderedMoves, ARecordTheOrderDoesNotHoldMovesAsFromTheEnd) {
  // Unique order: record 2 is a duplicate of record 1 and has no position.
  serve("C", 1, 0, {Usual("A"), Usual("A"), Usual("B")});
  ASSERT_TRUE(makeOrder("BYK", false, true));
  table->GoTo(Usual(2));
  EXPECT_EQ(table->OrderKeyNo().asInteger(), 0);
  EXPECT_TRUE(table->Skip(Usual(1)));
  EXPECT_EQ(recNo(), endRecord());
  EXPECT_TRUE(table->Eof());
  table->GoTo(Usual(2));
  EXPECT_TRUE(table->Skip(Usual(-1)));
  EXPECT_EQ(recNo(), 3u);
  EXPECT_EQ(walkForwards(), (std::vector<uint32_t>{1, 3}));
}

TEST_F(OrderedMoves, AnOrderWithoutKeys) {
  serve("C", 1, 0, {Usual("A"), Usual("B")});
  ASSERT_TRUE(table->SetOrderCondition(
      Usual(), Usual(host::makeNativeBlock([](std::span<const Usual>) { return Usual(false); })),
      {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
  ASSERT_TRUE(makeOrder("NONE"));
  EXPECT_TRUE(table->DBSGoTop());
  EXPECT_EQ(recNo(), 1u);
  EXPECT_FALSE(table->Bof() || table->Eof());
  EXPECT_TRUE(table->DBSSkip(1));
  EXPECT_EQ(recNo(), 3u);
  EXPECT_TRUE(table->Bof() && table->Eof());
  EXPECT_TRUE(table->DBSGoBottom());
  EXPECT_EQ(recNo(), 3u);
  EXPECT_FALSE(table->Bof() || table->Eof());
}

TEST_F(OrderedMoves, ASkipStartsFromWhereTheCurrentRecordIsNow) {
  serve("C", 1, 0, {Usual("B"), Usual("C"), Usual("D")});
  ASSERT_TRUE(makeOrder("BYK"));
  table->GoTo(Usual(2));  // "C", second key
  // The current record's key moves to the front: it is now first.
  table->FIELDPUT(Usual(1), Usual("A"));
  EXPECT_EQ(table->OrderKeyNo().asInteger(), 1);
  EXPECT_TRUE(table->Skip(Usual(1)));
  EXPECT_EQ(recNo(), 1u);  // "B", right after "A"
  // A new record whose key moves to the end: the skip starts there.
  ASSERT_TRUE(table->Append(Usual()));
  table->FIELDPUT(Usual(1), Usual("E"));
  EXPECT_EQ(table->OrderKeyNo().asInteger(), 4);
  EXPECT_TRUE(table->Skip(Usual(-1)));
  EXPECT_EQ(recNo(), 3u);  // "D"
}

TEST_F(OrderedMoves, AFailingFilterRestoresTheStart) {
  serve("N", 3, 0, numbers({1, 2, 3}));
  ASSERT_TRUE(makeOrder("BYK"));
  table->GoTo(Usual(1));
  Probe::setFilterBlock(
      *table, Usual(host::makeNativeBlock([](std::span<const Usual> args) -> Usual {
        if (qvtest::recNo(*static_cast<qv::qvMemTable*>(args[0].asObject())) == 3) {
          host::raiseGeneric(host::GenCode::ZeroDivide, "filter failed");
        }
        return Usual(false);
      })));
  EXPECT_FALSE(table->DBSSkip(1));
  expectReport("__DBSSKIP", 5, "filter failed");
  EXPECT_EQ(recNo(), 1u);
  EXPECT_FALSE(table->Bof() || table->Eof());
}

TEST_F(OrderedMoves, AFilterThatChangesTheOrderStopsTheMoveCleanly) {
  serve("N", 3, 0, numbers({1, 2, 3, 4}));
  ASSERT_TRUE(makeOrder("BYK"));
  table->GoTo(Usual(1));
  // Rewrites a key while the engine walks the order.
  filterRecords(*table, [this](uint32_t rec) {
    if (rec == 2) table->FIELDPUT(Usual(1), Usual(9));
    return false;
  });
  EXPECT_FALSE(table->DBSSkip(1));
  EXPECT_EQ(lastError().FuncSym, host::Symbol("__DBSSKIP"));
  EXPECT_EQ(recNo(), 1u);
  // Drops every order while the engine walks.
  filterRecords(*table, [this](uint32_t) {
    table->ClearOrder(Usual());
    return false;
  });
  EXPECT_FALSE(table->DBSSkip(1));
  EXPECT_EQ(lastError().FuncSym, host::Symbol("__DBSSKIP"));
  EXPECT_EQ(Probe::orders(*table).currentNumber(), 0u);
}

}  // namespace

// A walk along an order reads ahead of itself; removing the order must not
// leave anything reading into it (the sanitizer build sees such a read).
TEST_F(OrderedMoves, AWalkAlongANewOrderReadsNothingOfARemovedOne) {
  std::vector<Usual> keys;
  for (int i = 0; i < 40; ++i) keys.emplace_back(40 - i);
  serve("N", 3, 0, keys);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(makeOrder("BYK"));
    table->GoTop();
    for (int step = 0; step < 20; ++step) table->Skip(Usual(1));
    EXPECT_EQ(recNo(), 20u);
    table->ClearOrder(round == 0 ? Usual() : Usual(1));
  }
}
