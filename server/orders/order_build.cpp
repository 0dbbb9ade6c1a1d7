/*
 * Builds the key index of a new order by walking the records its condition selects and adding each
 * one's key to an OrderIndexBuilder. plan fixes the visit up front as parallel lists of indexes
 * and record numbers. buildIndex then stands on each record through the caller's standOn callback
 * and runs the condition blocks and the key block. evalDue decides when the evaluation block is
 * due in a plain record range.
 */
#include "server/orders/order_build.h"

#include <algorithm>
#include <vector>

#include "host/expr/field_context.h"
#include "host/value/eval.h"
#include "host/value/settings.h"
#include "server/core/messages.h"
#include "server/orders/index/key_codec.h"
#include "server/orders/index/order_index_builder.h"
#include "server/orders/scope_range.h"

namespace qv::orders {

using host::Usual;

namespace {

// The records a build visits: indexes (record numbers, or positions in the
// current order when building from its scope) and the record of each.
struct Visit {
  std::vector<uint32_t> indexes;
  std::vector<uint32_t> records;
  bool evalAtEvery = false;  // the evaluation block runs at every visited index
};

// In the current-order case the index is a position in that order, and the record comes from the
// row under a cursor that is advanced in step with p, from run.first to run.last inclusive.
Visit plan(const BuildScope& scope, const RowIds& rowIds) {
  Visit visit;
  const OrderCondition& c = scope.condition;
  const Order* current = scope.currentOrder;
  if (c.lCurrent && current && current->hasScope()) {
    visit.evalAtEvery = true;
    const PositionRange run = positionsOf(*current, inScope(*current));
    if (!run.empty()) {
      auto cursor = current->keys.cursorAt(run.first);
      for (uint32_t p = run.first; p <= run.last; ++p, cursor.next()) {
        visit.indexes.push_back(p);
        visit.records.push_back(rowIds.recordOf(cursor.row()));
      }
    }
  } else if (c.nRecord > 0) {
    visit.indexes = {static_cast<uint32_t>(c.nRecord)};
    visit.records = visit.indexes;
    visit.evalAtEvery = true;
  } else {
    // With lRest and a currentRecord of 0, or one past lastRec, the loop never runs and the visit
    // stays empty.
    for (uint32_t r = c.lRest ? scope.currentRecord : 1; r >= 1 && r <= scope.lastRec; ++r) {
      visit.indexes.push_back(r);
      visit.records.push_back(r);
    }
  }
  return visit;
}

// Whether the evaluation block is due at `index` of a record range: indexes
// from start to start + next (to the last record when next is 0 or runs
// past it) that are multiples of step.
bool evalDue(const OrderCondition& c, uint32_t index, uint32_t lastRec) {
  const int64_t step = std::max(c.nStep, 1);
  const int64_t start = std::max(c.nStart, 1);
  const int64_t next = std::max(c.nNext, 0);
  const int64_t last = lastRec;
  const int64_t end = (next == 0 || start + next > last) ? last : start + next;
  return index >= start && index <= end && index % step == 0;
}

}  // namespace

BuiltKeys buildIndex(const Usual& keyBlock, OrderOptions options, const BuildScope& scope,
                     uint16_t decimalSep, const RowIds& rowIds, const core::ServerContext& server,
                     const std::function<void(uint32_t)>& standOn, host::Symbol method) {
  OrderIndexBuilder builder(options, rowIds.idLimit());
  const OrderCondition& c = scope.condition;
  // These cases return an empty index with visitedAny false before the separator or field context
  // is set; an nRecord past lastRec is one of them.
  if (c.lCustom || scope.lastRec < 1 || c.nRecord > static_cast<int64_t>(scope.lastRec)) {
    return {builder.build()};
  }
  const Visit visit = plan(scope, rowIds);
  if (visit.records.empty()) return {builder.build()};
  host::DecimalSepScope separator(decimalSep);
  host::FieldContextScope context(&server.server());
  const Usual self = server.self();
  KeyFamily family = KeyFamily::None;
  for (size_t i = 0; i < visit.records.size(); ++i) {
    const uint32_t rec = visit.records[i];
    standOn(rec);
    // A while block that answers other than TRUE ends the whole visit, so no later record gets a
    // key.
    if (!c.cbWhile.isNil() && !core::isTrue(host::Eval(c.cbWhile, self))) break;
    if (!c.cbEval.isNil() && (visit.evalAtEvery || evalDue(c, visit.indexes[i], scope.lastRec)) &&
        !core::isTrue(host::Eval(c.cbEval))) {
      server.raise(method, host::GenCode::Failure, qv_LangStr(MessageId::InvalidParameter));
    }
    if (!c.cbFor.isNil() && !core::isTrue(host::Eval(c.cbFor, self))) continue;
    Usual key = host::Eval(keyBlock, self);
    // The first key fixes the family; a later key of another family, or any key of no family,
    // raises.
    if (scope.oneKeyFamily) {
      const KeyFamily f = keyFamilyOf(key);
      if (family == KeyFamily::None) family = f;
      if (f == KeyFamily::None || f != family) {
        server.raise(method, host::GenCode::Failure, qv_LangStr(MessageId::UnsortableKeyType));
      }
    }
    builder.add(rowIds.idOf(rec), key);
  }
  // visitedAny is true here even when the while block stopped at the first record.
  return {builder.build(), true};
}

}  // namespace qv::orders
