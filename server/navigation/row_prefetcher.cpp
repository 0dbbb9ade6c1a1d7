#include "server/navigation/row_prefetcher.h"

namespace qv::nav {

namespace {

const host::Usual* slotOf(orders::RowId row, const host::ArrayData& rows, const RowIds& rowIds) {
  const uint32_t rec = rowIds.recordOf(row);
  return rec >= 1 && rec <= rows.size() ? &rows[rec - 1] : nullptr;
}

void prefetchRow(const host::Usual* slot) {
  if (!slot || !slot->isArray()) return;
  const char* row = reinterpret_cast<const char*>(&slot->asArray());
  __builtin_prefetch(row);
  __builtin_prefetch(row + 64);
}

void prefetchStrings(const host::Usual* slot) {
  if (!slot || !slot->isArray()) return;
  for (const host::Usual& v : slot->asArray()) {
    if (v.isString()) __builtin_prefetch(v.asString().data());
  }
}

}  // namespace

void RowPrefetcher::after(const orders::OrderIndex::Cursor& landed, bool forward,
                          const host::ArrayData& rows, const RowIds& rowIds) {
  // In step: the walk moved on by one element, onto the row the cursor
  // ahead passed first of those not yet landed on.
  const bool inStep = forward == forward_ && count_ >= kDistance && ahead_.valid() &&
                      ahead_.current() && landed.row() == passed(kDistance);
  if (!inStep) {
    restart(landed, forward, rows, rowIds);
    return;
  }
  forward ? ahead_.next() : ahead_.prev();
  if (!ahead_.valid()) return;  // the end of the order is near: nothing more to ask for
  ring_[count_++ % kDistance] = ahead_.row();
  // The element d ahead of the landing is passed(kDistance + 1 - d).
  if (const host::Usual* slot = slotOf(passed(1), rows, rowIds)) __builtin_prefetch(slot);
  prefetchRow(slotOf(passed(kDistance + 1 - 4), rows, rowIds));
  prefetchStrings(slotOf(passed(kDistance + 1 - 2), rows, rowIds));
}

void RowPrefetcher::restart(const orders::OrderIndex::Cursor& landed, bool forward,
                            const host::ArrayData& rows, const RowIds& rowIds) {
  forward_ = forward;
  count_ = 0;
  ahead_ = landed;
  while (count_ < kDistance) {
    forward ? ahead_.next() : ahead_.prev();
    if (!ahead_.valid()) return;
    ring_[count_++] = ahead_.row();
    if (const host::Usual* slot = slotOf(passed(1), rows, rowIds)) __builtin_prefetch(slot);
  }
}

}  // namespace qv::nav
