// KeyColumn: the keys of one order and the state of every row, by RowId.
//
// Rows are addressed directly: slot r belongs to RowId r, and the column
// grows to the highest RowId stored. Keys are kept compactly by family:
//
//   family  storage per row
//   Number  a host::Usual (keeps the numeric kind and a FLOAT's display form)
//   String  `width` bytes in one arena while every key has that length (keys
//           built from fixed-width fields); a host::Usual per row once a key
//           of another length arrives
//   Date    int32 day number
//   Logic   one byte
//
// plus one RowState byte. The slot of an absent row may hold a stale key.
// Single-threaded, like the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "host/value/usual.h"
#include "server/orders/index/index_types.h"
#include "server/orders/index/key_codec.h"
#include "server/orders/index/relocating_array.h"

namespace qv::orders {

class KeyColumn {
 public:
  KeyFamily family() const noexcept { return family_; }
  // True when equal prefixes imply equal keys: every family but strings that
  // may be longer than the 8 bytes of the prefix or differ in length.
  bool prefixIsExact() const noexcept;

  // Number of slots (one more than the highest RowId the column can hold).
  RowId slots() const noexcept { return static_cast<RowId>(states_.size()); }
  // Rows whose state is not Absent.
  uint32_t heldRows() const noexcept { return held_; }
  RowState state(RowId row) const noexcept {
    return row < states_.size() ? static_cast<RowState>(states_[row]) : RowState::Absent;
  }
  // REQUIRES: row < slots().
  void setState(RowId row, RowState state) noexcept;

  // Makes room for `rows` slots without further reallocation.
  void reserve(RowId rows);
  // Stores `key` as the key of `row`, growing the column as needed.
  // REQUIRES: row < kGoneRow; keyFamilyOf(key) is family(), or family() is
  // None (the column then takes the key's family).
  void store(RowId row, const host::Usual& key);
  // Gives row `to` the key stored for row `from`. REQUIRES: both within slots().
  void copyKey(RowId from, RowId to) noexcept;
  // Drops the key of an absent row where it holds memory of its own (values).
  void releaseKey(RowId row) noexcept;
  // Forgets every key, every state and the family.
  void reset() noexcept;

  // The key of a row. REQUIRES for these: row < slots() and a key was
  // stored there.
  uint64_t prefix(RowId row) const noexcept;
  // The image of a string key's next eight bytes (bytes 8 to 15, big-endian,
  // zero-padded); 0 for a key of another family or one of eight bytes or
  // fewer. With prefix() it orders keys by their first sixteen bytes.
  uint64_t secondPrefix(RowId row) const noexcept;
  // String keys all of one length (kept in the arena); 0 otherwise.
  uint32_t commonWidth() const noexcept { return fixedWidth() ? width_ : 0; }
  // Full key order of two rows: <0, 0, >0.
  int compare(RowId a, RowId b) const noexcept {
    if (fixedWidth()) return compareSameLength(fixedKey(a), fixedKey(b), width_);
    return compareValues(a, b);
  }
  // REQUIRES: family() is String.
  std::string_view stringKey(RowId row) const noexcept;
  // host::ExactEqual of the row's key and `key`, without building a value.
  bool equals(RowId row, const host::Usual& key) const noexcept;
  // The key exactly as stored: LONG stays LONG, a FLOAT keeps its display form.
  host::Usual key(RowId row) const;
  char valType(RowId row) const noexcept;
  // False when the row's stored value is not of the column's family (a
  // broken column); for the integrity check.
  bool keyIsOfFamily(RowId row) const noexcept;

  // Moves the key and state of every present row r to slot newIdOf[r] and
  // shrinks the column to the highest new id. REQUIRES (checked by the
  // caller): newIdOf covers every present row, increases strictly over them
  // and never exceeds the old id, so slots can be moved in place in one pass.
  void rename(std::span<const RowId> newIdOf) noexcept;

  size_t memoryBytes() const noexcept;

 private:
  static constexpr uint32_t kVariableWidth = UINT32_MAX;

  // Calls fn(items, perRow) with the vector that holds the family's keys and
  // the items each row takes there; not at all before the family is known.
  template <class Fn>
  void withKeyStorage(Fn&& fn);
  int compareValues(RowId a, RowId b) const noexcept;
  void grow(RowId row);
  void switchToVariableWidth();
  bool fixedWidth() const noexcept {
    return family_ == KeyFamily::String && width_ != kVariableWidth;
  }
  const char* fixedKey(RowId row) const noexcept { return bytes_.data() + size_t{row} * width_; }
  void resizeSlots(RowId slots);

  KeyFamily family_ = KeyFamily::None;
  uint32_t width_ = 0;  // String: common length, or kVariableWidth
  uint32_t held_ = 0;
  RelocatingArray<uint8_t> states_;      // RowState by row
  RelocatingArray<char> bytes_;          // String, fixed width
  RelocatingArray<host::Usual> values_;  // Number; String of varying length
  RelocatingArray<int32_t> days_;        // Date
  RelocatingArray<uint8_t> logic_;       // Logic
};

}  // namespace qv::orders
