// The index against the plain model on seeded random sequences of builds,
// inserts, removals, key changes, compactions, packs and clears, with every query
// compared after each step and the integrity check run after each step.
//
// QV_INDEX_RANDOM_ROUNDS=<n> runs n times as many sequences (default 1),
// for longer manual runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "host/value/settings.h"
#include "index_test_support.h"
#include "order_model.h"
#include "server/orders/index/compaction.h"
#include "support/settings_fixture.h"

namespace qvtest {
namespace {

using host::Date;
using host::Usual;
using qv::orders::kGoneRow;

enum class KeyKind { Numbers, ShortStrings, LongStrings, MixedStrings, Dates, Logic };

// Random keys and probes of one kind, drawn from small domains so that equal
// keys, shared leading bytes and trailing blanks are common.
class KeyMaker {
 public:
  KeyMaker(KeyKind kind, uint32_t maxRows, std::mt19937& rng)
      : kind_(kind), domain_(std::max<uint32_t>(2, maxRows / 3)), rng_(rng) {}

  Usual key() { return make(false); }
  Usual probe() { return make(true); }
  // A key of another family than key() gives.
  Usual foreign() { return kind_ == KeyKind::Numbers ? Usual("1") : Usual(1); }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string letters(size_t n, const char* alphabet) {
    std::string s;
    const int size = static_cast<int>(std::strlen(alphabet));
    for (size_t i = 0; i < n; ++i) s += alphabet[below(size)];
    return s;
  }

  Usual make(bool probe) {
    switch (kind_) {
      case KeyKind::Numbers: {
        const int v = below(2 * static_cast<int>(domain_)) - static_cast<int>(domain_);
        if (below(50) == 0) return Usual(std::nan(""));
        switch (below(probe ? 2 : 5)) {
          case 0:
            return Usual(v);
          case 1:
            return Usual(v + 0.5);
          case 2:
            return Usual::fromFloat(v, 10, 2);
          case 3:
            return Usual(static_cast<double>(v));
          default:
            return v >= 0 ? Usual::fromNumber(host::UsualType::DWord, v) : Usual(v);
        }
      }
      case KeyKind::ShortStrings:
        return Usual(letters(probe ? below(5) : 3, "AB "));
      case KeyKind::LongStrings:  // alike in the first 10 bytes, then a few choices
        return Usual(probe ? letters(below(14), "CITYNAME  AB") : "CITYNAME  " + letters(4, "AB "));
      case KeyKind::MixedStrings:
        return Usual(letters(below(probe ? 6 : 5), "AB \xff"));
      case KeyKind::Dates:
        return Usual(Date{static_cast<int32_t>(2451545 + below(static_cast<int>(domain_)))});
      case KeyKind::Logic:
        return Usual(below(2) == 1);
    }
    return {};
  }

  KeyKind kind_;
  uint32_t domain_;
  std::mt19937& rng_;
};

struct Setup {
  OrderOptions options;
  KeyKind kind;
  uint32_t maxRows;
  int steps;
  uint32_t startRows = 0;  // built at once before the steps
};

// One random sequence: the index, the model and each row's current key.
class RandomRun {
 public:
  RandomRun(const Setup& setup, uint32_t seed)
      : setup_(setup),
        rng_(seed),
        keys_(setup.kind, setup.maxRows, rng_),
        index_(setup.options),
        model_(setup.options) {}

  void run() {
    for (uint32_t i = 0; i < setup_.startRows; ++i) rowKeys_[nextRow_++] = keys_.key();
    rebuild();
    for (int step = 0; step < setup_.steps; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const bool growing = step < setup_.steps * 2 / 5;
      doOneStep(growing);
      index_.checkIntegrity();
      if (model_.heldRows() <= 400 || step % 25 == 0) compareAll();
      if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) return;
    }
  }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  RowId randomHeldRow() {
    auto it = rowKeys_.begin();
    std::advance(it, below(static_cast<int>(rowKeys_.size())));
    return it->first;
  }

  void doOneStep(bool growing) {
    const int dice = below(100);
    const bool full = rowKeys_.size() >= setup_.maxRows;
    const int insertShare = full ? 0 : (growing ? 60 : 20);
    if (dice < insertShare) return insertRow();
    if (dice < 80 && !rowKeys_.empty())
      return below(8) ? removeRow(randomHeldRow()) : removeAbsentRow();
    if (dice < 86 && !rowKeys_.empty()) return changeKey();
    if (dice < 94) return query();
    switch (below(12)) {
      case 0:
        return rebuild();
      case 1:
        return compact();
      case 2:
        if (below(3) == 0) return clear();
        return;
      case 3:
        return pack();
      default:
        return refuseForeignKey();
    }
  }

  void insertRow() {
    // Mostly appended rows; sometimes a row the order did not hold (a key
    // that now passes the order's condition).
    RowId row = nextRow_;
    if (below(4) == 0 && nextRow_ > 0) row = static_cast<RowId>(below(static_cast<int>(nextRow_)));
    if (rowKeys_.count(row)) return;
    if (row == nextRow_) ++nextRow_;
    const Usual key = keys_.key();
    index_.insert(row, key);
    model_.insert(row, key);
    rowKeys_[row] = key;
  }

  void removeRow(RowId row) {
    EXPECT_TRUE(index_.remove(row));
    EXPECT_TRUE(model_.remove(row));
    rowKeys_.erase(row);
  }

  void removeAbsentRow() {
    const RowId row = nextRow_ + static_cast<RowId>(below(3));
    const uint64_t version = index_.version();
    EXPECT_FALSE(index_.remove(row));
    EXPECT_EQ(index_.version(), version);
  }

  void changeKey() {
    const RowId row = randomHeldRow();
    removeRow(row);
    const Usual key = keys_.key();
    index_.insert(row, key);
    model_.insert(row, key);
    rowKeys_[row] = key;
  }

  void rebuild() {
    // A fresh build from the rows held, each with its own key.
    std::vector<std::pair<RowId, Usual>> rows(rowKeys_.begin(), rowKeys_.end());
    std::shuffle(rows.begin(), rows.end(), rng_);
    OrderIndexBuilder builder(setup_.options, nextRow_);
    for (const auto& [row, key] : rows) builder.add(row, key);
    index_ = builder.build();
    model_.build(rows);
  }

  void clear() {
    index_.clear();
    model_.clear();
    rowKeys_.clear();
  }

  // About a fifth of all rows leave the table: the renaming that closes the
  // gaps (kGoneRow for the rows that leave); `next` the first free id after.
  std::vector<RowId> randomRenaming(RowId& next) {
    std::vector<RowId> newIdOf(nextRow_);
    next = 0;
    for (RowId row = 0; row < nextRow_; ++row) newIdOf[row] = below(5) == 0 ? kGoneRow : next++;
    return newIdOf;
  }

  // The model and the rows held follow a renaming.
  void followRenaming(const std::vector<RowId>& newIdOf, RowId next) {
    model_.rename(newIdOf);
    std::map<RowId, Usual> renamed;
    for (const auto& [row, key] : rowKeys_) renamed[newIdOf[row]] = key;
    rowKeys_ = std::move(renamed);
    nextRow_ = next;
  }

  // The rows leave the index one by one, then the gaps close.
  void compact() {
    RowId next = 0;
    const std::vector<RowId> newIdOf = randomRenaming(next);
    for (RowId row = 0; row < nextRow_; ++row) {
      if (newIdOf[row] == kGoneRow && rowKeys_.count(row)) removeRow(row);
    }
    index_.renameRows(newIdOf);
    followRenaming(newIdOf, next);
  }

  // A pack in one pass. The model takes the rows out one by one, from the
  // last row down as a pack asks the orders, and then closes the gaps.
  void pack() {
    RowId next = 0;
    const std::vector<RowId> newIdOf = randomRenaming(next);
    for (RowId row = nextRow_; row-- > 0;) {
      if (newIdOf[row] == kGoneRow && rowKeys_.count(row)) {
        EXPECT_TRUE(model_.remove(row));
        rowKeys_.erase(row);
      }
    }
    index_.packRows(qv::orders::Compaction(newIdOf));
    followRenaming(newIdOf, next);
  }

  void refuseForeignKey() {
    if (rowKeys_.empty()) return;
    const uint64_t version = index_.version();
    EXPECT_EQ(raisedBy([&] { index_.insert(nextRow_, keys_.foreign()); })->GenCode, 1u);
    EXPECT_EQ(raisedBy([&] { index_.countLess(keys_.foreign()); })->GenCode, 1u);
    EXPECT_EQ(index_.version(), version);
  }

  void query() {
    host::SetExact(below(2) == 0);
    const Usual probe = keys_.probe();
    EXPECT_EQ(index_.countLess(probe), model_.countLess(probe));
    EXPECT_EQ(index_.countLessEqual(probe), model_.countLessEqual(probe));
    const auto& elements = model_.elements();
    if (elements.empty()) return;
    // A short walk each way from a random element.
    const uint32_t start = static_cast<uint32_t>(below(static_cast<int>(elements.size()))) + 1;
    OrderIndex::Cursor forward = index_.cursorAt(start), backward = index_.cursorAt(start);
    for (uint32_t p = start; p < start + 5; ++p) {
      ASSERT_EQ(forward.valid(), p <= elements.size());
      if (!forward.valid()) break;
      EXPECT_EQ(forward.position(), p);
      EXPECT_EQ(forward.row(), elements[p - 1].row);
      forward.next();
    }
    for (uint32_t p = start; p + 5 > start; --p) {
      ASSERT_EQ(backward.valid(), p >= 1);
      if (!backward.valid()) break;
      EXPECT_EQ(backward.row(), elements[p - 1].row);
      backward.prev();
    }
  }

  void compareAll() {
    const auto& elements = model_.elements();
    ASSERT_EQ(index_.size(), elements.size());
    ASSERT_EQ(index_.heldRows(), model_.heldRows());
    OrderIndex::Cursor cursor;
    if (!elements.empty()) cursor = index_.cursorAt(1);
    for (uint32_t p = 1; p <= elements.size(); ++p) {
      const ModelElement& e = elements[p - 1];
      ASSERT_EQ(index_.rowAt(p), e.row) << "position " << p;
      ASSERT_TRUE(cursor.valid());
      EXPECT_EQ(cursor.row(), e.row);
      cursor.next();
      EXPECT_EQ(index_.positionOf(e.row), p);
      EXPECT_EQ(index_.stateOf(e.row), RowState::Element);
      EXPECT_TRUE(sameUsual(index_.keyOf(e.row), e.key)) << "row " << e.row;
      std::vector<RowId> duplicates;
      for (const ModelRow& d : e.duplicates) {
        duplicates.push_back(d.row);
        EXPECT_EQ(index_.stateOf(d.row), RowState::Duplicate);
        EXPECT_EQ(index_.positionOf(d.row), 0u);
        EXPECT_TRUE(sameUsual(index_.keyOf(d.row), d.key));
        EXPECT_TRUE(index_.keyEquals(d.row, e.key));
      }
      EXPECT_EQ(index_.duplicatesOf(e.row), duplicates) << "row " << e.row;
    }
    EXPECT_FALSE(cursor.valid());
    for (RowId row = 0; row < nextRow_ + 2; ++row) {
      if (!rowKeys_.count(row)) {
        EXPECT_EQ(index_.stateOf(row), RowState::Absent);
      }
    }
  }

  Setup setup_;
  std::mt19937 rng_;
  KeyMaker keys_;
  OrderIndex index_;
  OrderModel model_;
  std::map<RowId, Usual> rowKeys_;  // the rows held, with the key each was given
  RowId nextRow_ = 0;
};

int rounds() {
  const char* text = std::getenv("QV_INDEX_RANDOM_ROUNDS");
  return text ? std::max(1, std::atoi(text)) : 1;
}

TEST(RandomizedModelTest, IndexAgreesWithThePlainModel) {
  const KeyKind kinds[] = {KeyKind::Numbers,      KeyKind::ShortStrings, KeyKind::LongStrings,
                           KeyKind::MixedStrings, KeyKind::Dates,        KeyKind::Logic};
  uint32_t seed = 1;
  for (int round = 0; round < rounds(); ++round) {
    for (KeyKind kind : kinds) {
      for (int shape = 0; shape < 4; ++shape) {
        const OrderOptions options{.unique = (shape & 1) != 0, .descending = (shape & 2) != 0};
        for (const auto& [maxRows, steps] : {std::pair{24u, 300}, std::pair{300u, 600}}) {
          const host::Settings saved = host::settings();
          SCOPED_TRACE("seed " + std::to_string(seed) + " kind " + std::to_string(int(kind)) +
                       " unique " + std::to_string(options.unique) + " descending " +
                       std::to_string(options.descending) + " rows " + std::to_string(maxRows));
          RandomRun({options, kind, maxRows, steps}, seed++).run();
          host::settings() = saved;
          if (HasFailure()) return;
        }
      }
    }
  }
}

// Big enough for several tree levels: splits and merges of inner nodes.
TEST(RandomizedModelTest, DeepTreesAgreeWithThePlainModel) {
  uint32_t seed = 1000;
  for (int round = 0; round < rounds(); ++round) {
    for (int shape = 0; shape < 4; ++shape) {
      const OrderOptions options{.unique = (shape & 1) != 0, .descending = (shape & 2) != 0};
      const host::Settings saved = host::settings();
      SCOPED_TRACE("seed " + std::to_string(seed));
      const KeyKind kind = shape < 2 ? KeyKind::Numbers : KeyKind::LongStrings;
      RandomRun({options, kind, 4000, 600, 3500}, seed++).run();
      host::settings() = saved;
      if (HasFailure()) return;
    }
  }
}

TEST(CompactionTest, NumbersTheRowsThatStayAndRefusesAnyOtherRenaming) {
  std::vector<RowId> newIdOf(150, kGoneRow);
  RowId next = 0;
  for (RowId row = 0; row < newIdOf.size(); row += 3) newIdOf[row] = next++;
  const qv::orders::Compaction compaction(newIdOf);
  for (RowId row = 0; row < 160; ++row) {
    ASSERT_EQ(compaction.stays(row), row < 150 && row % 3 == 0) << row;
    if (compaction.stays(row)) {
      EXPECT_EQ(compaction.newId(row), row / 3);
    }
  }
  for (const std::vector<RowId>& refused :
       {std::vector<RowId>{1, 2}, std::vector<RowId>{0, 0}, std::vector<RowId>{0, kGoneRow, 2}}) {
    EXPECT_EQ(raisedBy([&] { qv::orders::Compaction{refused}; })->GenCode, 1u);
  }
}

}  // namespace
}  // namespace qvtest
