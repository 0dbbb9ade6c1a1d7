/*
 * Stores each row's key in storage chosen by the key family, indexed by RowId, next to a per-row
 * state byte, and answers the prefix, comparison and equality queries the tree needs. The first
 * stored key fixes the family. String keys start in fixed-width byte storage sized to that first
 * key, and move to per-row host values once a key of another length arrives. withKeyStorage picks
 * the active array and its items per row, so reserve, resize and copyKey work alike for every
 * family. held_ counts rows not Absent and is kept only by setState; rename compacts held rows
 * downward and then drops the trailing slots.
 */
#include "server/orders/index/key_column.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "host/value/compare.h"

namespace qv::orders {

namespace {

// Maps any compare result to -1, 0 or 1.
int sign(int c) noexcept {
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool KeyColumn::prefixIsExact() const noexcept {
  // Strings of one fixed width up to 8 bytes fit entirely in the prefix, so equal prefixes mean
  // equal keys.
  return family_ != KeyFamily::String || (width_ != kVariableWidth && width_ <= 8);
}

void KeyColumn::setState(RowId row, RowState state) noexcept {
  assert(row < states_.size());
  const bool wasHeld = states_[row] != static_cast<uint8_t>(RowState::Absent);
  const bool isHeld = state != RowState::Absent;
  // Absent to Element adds one, Element to Duplicate adds nothing, Element to Absent subtracts
  // one.
  held_ = held_ + isHeld - wasHeld;
  states_[row] = static_cast<uint8_t>(state);
}

// perRow is width_ for fixed-width strings, so row r's bytes start at r * width_; every other
// storage holds one item per row.
template <class Fn>
void KeyColumn::withKeyStorage(Fn&& fn) {
  switch (family_) {
    case KeyFamily::Number:
      return fn(values_, size_t{1});
    case KeyFamily::String:
      if (fixedWidth()) return fn(bytes_, size_t{width_});
      return fn(values_, size_t{1});
    case KeyFamily::Date:
      return fn(days_, size_t{1});
    case KeyFamily::Logic:
      return fn(logic_, size_t{1});
    case KeyFamily::None:
      // A column with no family has only its state bytes.
      return;
  }
}

void KeyColumn::reserve(RowId rows) {
  states_.reserve(rows);
  withKeyStorage([&](auto& items, size_t perRow) { items.reserve(rows * perRow); });
}

void KeyColumn::resizeSlots(RowId slots) {
  states_.resize(slots);
  withKeyStorage([&](auto& items, size_t perRow) { items.resize(slots * perRow); });
}

void KeyColumn::grow(RowId row) {
  assert(row < kGoneRow);
  // Only ever grows; shrinking goes through resizeSlots.
  if (row < states_.size()) return;
  // resize grows the capacity geometrically, so appends stay O(1) amortised.
  resizeSlots(row + 1);
}

// Copies each held row's fixed-width key into a host value, then frees the byte storage; absent
// rows keep empty values.
void KeyColumn::switchToVariableWidth() {
  RelocatingArray<host::Usual> values;
  values.resize(states_.size());
  for (RowId row = 0; row < states_.size(); ++row) {
    if (state(row) != RowState::Absent) values[row] = host::Usual(stringKey(row));
  }
  values_ = std::move(values);
  RelocatingArray<char>().swap(bytes_);
  width_ = kVariableWidth;
}

void KeyColumn::store(RowId row, const host::Usual& key) {
  const KeyFamily family = keyFamilyOf(key);
  assert(family != KeyFamily::None);
  // The first key fixes the family and width; resizeSlots(slots()) then allocates key storage for
  // the slots already holding only states.
  if (family_ == KeyFamily::None) {
    family_ = family;
    if (family == KeyFamily::String) width_ = static_cast<uint32_t>(key.asString().size());
    resizeSlots(slots());
  }
  assert(family == family_);
  // For example, a column of width 3 receiving "abcd" moves every held key to host values before
  // this row is stored.
  if (fixedWidth() && key.asString().size() != width_) switchToVariableWidth();
  grow(row);
  switch (family_) {
    case KeyFamily::Number:
      values_[row] = key;
      break;
    case KeyFamily::String:
      if (fixedWidth()) {
        // A width of 0 has no bytes to copy.
        if (width_)
          std::memcpy(bytes_.data() + size_t{row} * width_, key.asString().data(), width_);
      } else {
        values_[row] = key;
      }
      break;
    case KeyFamily::Date:
      days_[row] = key.asDate().day;
      break;
    case KeyFamily::Logic:
      logic_[row] = key.asLogic();
      break;
    case KeyFamily::None:
      break;
  }
}

// Swapping with empty arrays frees their capacity as well as their contents.
void KeyColumn::reset() noexcept {
  family_ = KeyFamily::None;
  width_ = 0;
  held_ = 0;
  RelocatingArray<uint8_t>().swap(states_);
  RelocatingArray<char>().swap(bytes_);
  RelocatingArray<host::Usual>().swap(values_);
  RelocatingArray<int32_t>().swap(days_);
  RelocatingArray<uint8_t>().swap(logic_);
}

uint64_t KeyColumn::prefix(RowId row) const noexcept {
  switch (family_) {
    case KeyFamily::Number:
      return numberPrefix(values_[row].asDouble());
    case KeyFamily::String:
      return stringPrefix(stringKey(row));
    case KeyFamily::Date:
      return datePrefix(days_[row]);
    case KeyFamily::Logic:
      return logicPrefix(logic_[row] != 0);
    case KeyFamily::None:
      break;
  }
  assert(false && "no key in an empty column");
  return 0;
}

// Bytes 8 to 15 of the key, zero-padded: "abcdefghij" yields the image of "ij"; keys of 8 bytes or
// fewer give 0.
uint64_t KeyColumn::secondPrefix(RowId row) const noexcept {
  if (family_ != KeyFamily::String) return 0;
  const std::string_view key = stringKey(row);
  return key.size() > 8 ? stringPrefix(key.substr(8)) : 0;
}

int KeyColumn::compareValues(RowId a, RowId b) const noexcept {
  // Prefixes of non-string families are exact, so comparing images is enough.
  if (family_ != KeyFamily::String) return compareImages(prefix(a), prefix(b));
  // string_view compares bytes as unsigned char, a proper prefix first.
  return sign(stringKey(a).compare(stringKey(b)));
}

std::string_view KeyColumn::stringKey(RowId row) const noexcept {
  assert(family_ == KeyFamily::String);
  if (fixedWidth()) return {fixedKey(row), width_};
  return values_[row].asString();
}

bool KeyColumn::equals(RowId row, const host::Usual& key) const noexcept {
  if (keyFamilyOf(key) != family_) return false;
  switch (family_) {
    case KeyFamily::Number:
      return host::ExactEqual(values_[row], key);
    case KeyFamily::String:
      return stringKey(row) == key.asString();
    case KeyFamily::Date:
      return days_[row] == key.asDate().day;
    case KeyFamily::Logic:
      return (logic_[row] != 0) == key.asLogic();
    case KeyFamily::None:
      break;
  }
  return false;
}

host::Usual KeyColumn::key(RowId row) const {
  switch (family_) {
    case KeyFamily::Number:
      return values_[row];
    case KeyFamily::String:
      return fixedWidth() ? host::Usual(stringKey(row)) : values_[row];
    case KeyFamily::Date:
      return host::Usual(host::Date{days_[row]});
    case KeyFamily::Logic:
      return host::Usual(logic_[row] != 0);
    case KeyFamily::None:
      break;
  }
  return {};
}

char KeyColumn::valType(RowId) const noexcept {
  switch (family_) {
    case KeyFamily::Number:
      return 'N';
    case KeyFamily::String:
      return 'C';
    case KeyFamily::Date:
      return 'D';
    case KeyFamily::Logic:
      return 'L';
    case KeyFamily::None:
      break;
  }
  return 'U';
}

// Only Number and variable-width String columns keep whole host values, whose kind can differ from
// the family; the other storages hold the family's own type.
bool KeyColumn::keyIsOfFamily(RowId row) const noexcept {
  const bool perRowValues =
      family_ == KeyFamily::Number || (family_ == KeyFamily::String && !fixedWidth());
  return !perRowValues || keyFamilyOf(values_[row]) == family_;
}

void KeyColumn::copyKey(RowId from, RowId to) noexcept {
  assert(from < states_.size() && to < states_.size());
  withKeyStorage([&](auto& items, size_t perRow) {
    std::copy_n(items.begin() + from * perRow, perRow, items.begin() + to * perRow);
  });
}

void KeyColumn::releaseKey(RowId row) noexcept {
  assert(state(row) == RowState::Absent);
  // Only values_ holds whole host values; the other storages keep the stale item.
  if (row < values_.size()) values_[row] = host::Usual();
}

// Moves each held row to newIdOf[row] in ascending order; since targets are increasing and never
// above the source, a target slot is never still waiting to be moved.
void KeyColumn::rename(std::span<const RowId> newIdOf) noexcept {
  RowId newSlots = 0;
  for (RowId row = 0; row < states_.size(); ++row) {
    const RowState s = state(row);
    if (s == RowState::Absent) continue;
    const RowId to = newIdOf[row];
    assert(to <= row && to >= newSlots);
    states_[row] = static_cast<uint8_t>(RowState::Absent);
    states_[to] = static_cast<uint8_t>(s);
    // A row that keeps its id keeps its key; the state bytes above already cleared and restored
    // it.
    if (to != row) {
      copyKey(row, to);
      releaseKey(row);
    }
    newSlots = to + 1;
  }
  // Shrinking never allocates, hence noexcept.
  resizeSlots(newSlots);
}

size_t KeyColumn::memoryBytes() const noexcept {
  // Counts array capacities, plus for variable-width strings each held key's string header, bytes
  // and a terminator.
  size_t bytes = states_.capacity() + bytes_.capacity() + days_.capacity() * sizeof(int32_t) +
                 logic_.capacity() + values_.capacity() * sizeof(host::Usual);
  if (family_ == KeyFamily::String && !fixedWidth()) {
    for (RowId row = 0; row < values_.size(); ++row) {
      if (state(row) != RowState::Absent)
        bytes += sizeof(host::StringData) + stringKey(row).size() + 1;
    }
  }
  return bytes;
}

}  // namespace qv::orders
