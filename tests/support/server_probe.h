// ServerProbe: what tests read and set inside a qvMemTable that the protocol
// does not reach (yet): the order indexes and row ids, the pending condition,
// deleted flags and the filter block set directly, the selection state.
#pragma once

#include <cstdint>

#include "host/value/usual.h"
#include "server/core/limits.h"
#include "server/qv_mem_table.h"

namespace qv {

struct ServerProbe {
  static const nav::Position& position(const qvMemTable& t) { return t.navigator_.position(); }
  static uint32_t recNo(const qvMemTable& t) { return t.navigator_.recNo(); }

  static const orders::OrderSet& orders(const qvMemTable& t) { return t.orders_; }
  static const Order& order(const qvMemTable& t, uint32_t n) { return t.orders_.at(n); }
  static Order& order(qvMemTable& t, uint32_t n) { return t.orders_.at(n); }
  static const RowIds& rowIds(const qvMemTable& t) { return t.orders_.rowIds(); }
  static const OrderCondition* pendingCondition(const qvMemTable& t) { return t.orders_.pending(); }
  static uint16_t decimalSep(const qvMemTable& t) { return t.settings_.decimalSep; }

  static const host::Usual& blankRow(const qvMemTable& t) { return t.structure_.blankRow(); }
  static bool commitPending(const qvMemTable& t) { return t.records_.commitPending(); }
  static bool errorFlag(const qvMemTable& t) { return t.errors_.flagged(); }
  // The last error kept, whatever the flag says.
  static const host::Usual& lastError(const qvMemTable& t) { return t.errors_.lastError(); }
  // Stands in for a table of `count` records (a full table, say) without
  // making them.
  static void setLastRec(qvMemTable& t, int32_t count) { t.records_.lastRec_ = count; }
  static void setFound(qvMemTable& t, bool found) { t.navigator_.setFound(found); }
  // Stands on `rec` with the flags given, as no move of the engine would.
  static void place(qvMemTable& t, uint32_t rec, bool bof, bool eof) {
    t.navigator_.restore({rec, bof, eof, t.navigator_.position().found});
  }

  static void setDeleted(qvMemTable& t, uint32_t rec, bool deleted) {
    t.records_.setDeleted(rec, deleted);
  }
  static bool deleted(const qvMemTable& t, uint32_t rec) { return t.records_.deleted(rec); }
  static void setFilterBlock(qvMemTable& t, host::Usual block) {
    t.filter_.set("", std::move(block));
  }

  static relations::Relations& relations(qvMemTable& t) { return t.relations_; }
};

}  // namespace qv

namespace qvtest {

using Probe = qv::ServerProbe;

// The current record number, as the RecNo access reads it.
inline uint32_t recNo(const qv::qvMemTable& t) {
  return Probe::recNo(t);
}
// The found flag of the last seek.
inline bool found(const qv::qvMemTable& t) {
  return Probe::position(t).found;
}

}  // namespace qvtest
