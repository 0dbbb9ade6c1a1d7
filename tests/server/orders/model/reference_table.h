// ReferenceTable: a plain model of a memory table with orders, the yardstick
// the real server is held to.
//
// Each order is what the orders were first written as: an array of key
// elements {nKeyRecNo, uKeyValue, aDuplicates} kept sorted by key and then
// record number (a descending order exactly reversed), built by sorting and
// folding equal keys, changed by linear insertion scans, and walked, searched
// and counted position by position. Nothing here is fast on purpose: each
// routine reads like the rule it models, so that a disagreement with the
// server points at the server.
//
// Where the model departs from the first written rules, it models the rule
// the server keeps instead (each place says so):
//   - The key position of the current record is never stored: it is always
//     the position of the element holding the current record, 0 when none
//     holds it (keyPos()).
//   - A seek walks from its first match over hidden records and accepts only
//     a record whose key still matches; with lLast it lands on the last
//     visible record of the key found, not on the end of the order.
//   - GoBottom with a bottom scope lands on the last visible key within the
//     scopes, also when no key equals the bottom scope.
//   - GoTop without a top scope, and GoBottom without a bottom scope, leave
//     the end position (both flags down) when the scope holds no key, rather
//     than standing on a key outside it.
//   - A descending order meets its scope in its own sequence: for skipping,
//     the keys above the bottom scope come before the scope and those below
//     the top scope after it; GoTop lands as GoBottom does in an ascending
//     order (the last visible key within the scopes) and GoBottom as GoTop
//     does (a soft seek of the top scope). Navigation then shows exactly the
//     keys within the scope, in the order's sequence.
//   - Away from any record (after a failed seek, where neither flag is set)
//     there is no record whose key could be added to an order.
//   - Erasing: the erased record was the first one shown unless the skip
//     back landed on a record before it in the current sequence (not merely
//     on another record: with nothing shown before it, the skip goes on to a
//     later one); the record landed on is renumbered with the others; inside
//     an erasing walk, erasing the last record shown leaves the end
//     position (the walk ends there instead of stepping back and erasing
//     records before its scope); a walk's block that did not erase its
//     record is followed by a skip.
//   - A walk over a scope ends where there is no record (a failed seek
//     leaves one with the end flag down), and a GoTop that finds nothing to
//     stand on only leaves the walk nothing to visit; Count answers 0 when
//     its walk reported an error.
//
// Records and orders are numbered from 1, as the server numbers them. Rows
// hold field values in field order. Conditions, filters and keys are C++
// functions of a row; the server computes the same through its blocks.
// Single-threaded; comparisons use the host's operators under the current
// host settings (SetExact, SetDeleted, SetSoftSeek).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/value/usual.h"

namespace qvmodel {

using host::Usual;

using Row = std::vector<Usual>;
using RowTest = std::function<bool(const Row&)>;  // a for, while or filter condition
using RowKey = std::function<Usual(const Row&)>;  // a key expression

// What CreateOrder is given: the order's own arguments and the pending
// condition (the fields of the condition record that change what an order
// holds). An empty RowTest means no such block.
struct OrderDefinition {
  std::string name;     // trimmed and upper case; "" for an unnamed order
  std::string keyText;  // for messages
  RowKey key;
  bool unique = false;
  bool descend = false;
  RowTest forCond;
  RowTest whileCond;
  int32_t nRecord = 0;  // single-record order, 0 = none
  bool lRest = false;
  bool lCurrent = false;
  bool lCustom = false;
};

// The scope of a scoped operation, read: the for and while conditions (empty:
// none), a count of records (0: not counted) or the rest switch, and whether
// any scope argument was given at all.
struct ScopeArgs {
  RowTest forCond;
  RowTest whileCond;
  int32_t next = 0;
  bool rest = false;
  bool given = false;
};

struct KeyElement {
  int32_t nKeyRecNo = 0;
  Usual uKeyValue;
  std::vector<int32_t> aDuplicates;  // unique orders: the other records, in the order's direction
};

struct ModelOrder {
  OrderDefinition def;
  std::vector<KeyElement> aKeys;  // in key order
  Usual aScope[2];                // {top, bottom}; NIL = no limit

  uint32_t nKeyCount() const { return static_cast<uint32_t>(aKeys.size()); }
};

class ReferenceTable {
 public:
  // A table over `rows` (each as long as `blankRow`), positioned as Init
  // leaves a new server: on record 1, or on an empty table with both flags set.
  ReferenceTable(std::vector<Row> rows, Row blankRow);

  // ---- State, named as the server names it ----
  std::vector<Row> aData;
  std::vector<bool> aDeleted;  // index rec - 1
  Row aBlankRow;
  int32_t nLastRec = 0;
  int32_t nRecNo = 1;
  bool lBof = true;
  bool lEof = true;
  bool lFound = true;
  std::vector<ModelOrder> aOrders;
  uint32_t nOrder = 0;
  uint32_t nViewDeleted = 0;
  RowTest filter;  // the filter block; empty when none

  // Set by an operation that reports an error through Error; the caller
  // clears it.
  bool errorReported = false;

  uint32_t nOrderCount() const { return static_cast<uint32_t>(aOrders.size()); }
  bool positioned() const { return nRecNo >= 1 && nRecNo <= nLastRec; }
  // The key position of the current record in order `n` (1-based): the
  // position of the element holding it, 0 when none does or the server
  // stands on no record.
  uint32_t keyPos(uint32_t n) const;

  // ---- Navigation methods and the positioning engine ----
  bool GoTop();
  bool GoBottom();
  bool GoTo(int32_t nRecordNumber);
  bool Skip(int32_t nRecordCount);  // always TRUE, as the public Skip
  bool Seek(const Usual& uSeekValue, const Usual& lSoft, const Usual& lLast);

  // ---- Orders ----
  // FALSE (reported) when a non-empty name is taken already.
  bool CreateOrder(const OrderDefinition& def);
  // uOrder: 0 .. nOrderCount; FALSE (reported) beyond; TRUE without orders.
  bool SetOrder(uint32_t uOrder);
  // Removes order n (0 = the current one); n beyond the orders removes nothing.
  bool ClearOrder(uint32_t n);
  bool ClearAllOrders();
  // OrderKeyAdd(n) with no key source, and OrderKeyDel(n): the current
  // record's key joins or leaves custom order n (1..nOrderCount); FALSE for
  // an order that is not custom.
  bool OrderKeyAdd(uint32_t n);
  bool OrderKeyDel(uint32_t n);
  // OrderInfo kind 45 with TRUE: order n becomes custom; FALSE when it was.
  bool MakeCustom(uint32_t n);
  // OrderKeyNo and OrderKeyCount of order n (1..nOrderCount).
  uint32_t OrderKeyNo(uint32_t n) const;
  uint32_t OrderKeyCount(uint32_t n) const;
  // OrderScope(nScope, uScopeValue): sets (or clears, for NIL) a scope of the
  // current order and goes to the top. Returns the value as OrderScope does
  // (NIL after a reported error).
  Usual OrderScope(int32_t nScope, const Usual& uScopeValue);
  // The OrderTopScope (0) / OrderBottomScope (1) assigns: no repositioning.
  Usual AssignScope(int which, const Usual& uValue);

  // ---- Editing ----
  // FIELDPUT of an already shaped value into field `field` (1-based) of the
  // current record; returns whether the record changed.
  bool FieldPut(uint32_t field, const Usual& value);
  bool Append();

  // ---- Deleting, recalling, packing, zapping (reference_editing.cpp) ----
  bool DELETE(const ScopeArgs& scope, bool markOnly);
  bool Recall(const ScopeArgs& scope);
  bool RecallAll();
  bool Pack();
  bool Zap();

  // ---- Filter and scoped evaluation (reference_editing.cpp) ----
  // SetFilter with a condition, or with none (a blank text, no argument):
  // clears.
  bool SetFilter(const RowTest& condition);
  bool ClearFilter();
  int32_t Count(const ScopeArgs& scope);

 private:
  // Visibility: not deleted (or deleted records shown) and accepted by the filter.
  bool isViewDeleted() const;
  bool visible(int32_t rec) const;
  // Before / after the scope of `o`, the host's < and > on the values themselves.
  bool beforeScope(const ModelOrder& o, const Usual& key) const;
  bool afterScope(const ModelOrder& o, const Usual& key) const;
  // Before / after the scope as the order's sequence meets the keys.
  bool beforeScopeInSequence(const ModelOrder& o, const Usual& key) const;
  bool afterScopeInSequence(const ModelOrder& o, const Usual& key) const;
  // The seek's match test of a key.
  bool seekMatches(const ModelOrder& o, const Usual& key, const Usual& value, bool soft) const;
  // Sets (NIL: clears) scope `which` (0 top, 1 bottom) of the current order
  // as __DBOrderInfo kinds 39 to 42 do, leaving its answer in `answer`;
  // false when refused (no current order, a key type other than that of the
  // order's key on a blank record).
  bool setScope(int which, const Usual& uValue, Usual& answer);

  // The engine.
  bool dbsGoTop();
  bool dbsGoBottom();
  bool dbsSkip(int32_t n);
  bool dbsSeek(const Usual& uSeekValue, const Usual& lSoft, const Usual& lLast);
  bool goBottomWithinScope(ModelOrder& o);
  bool scopeHoldsNoKey(const ModelOrder& o) const;
  bool standPastEmptyScope();
  void land(int32_t rec);  // the final state of a skip

  // The per-record steps, the erase, and the walk over a scope.
  bool dbDelete(bool markOnly);
  bool dbRecall();
  void eraseCurrent();
  bool standsBefore(int32_t rec) const;
  // Takes record `rec` out of every order and the table, renumbering.
  void removeRecordEverywhere(int32_t rec);
  bool walk(const std::function<bool()>& block, const ScopeArgs& scope, bool erasing);
  bool erasingWalk_ = false;

  // Key upkeep of order w (1-based).
  bool orderKeyAdd(uint32_t w);
  bool orderKeyUpd(uint32_t w);
  // Takes record `rec` out of order `o` (promoting a duplicate).
  static void removeRecord(ModelOrder& o, int32_t rec);
  // The records a build of `def` visits, in visiting order.
  std::vector<int32_t> recordsToVisit(const OrderDefinition& def) const;
  ModelOrder& currentOrder() { return aOrders[nOrder - 1]; }
};

// The key order: whether element (ka, ra) comes before (kb, rb).
bool keyPrecedes(const Usual& ka, int32_t ra, const Usual& kb, int32_t rb, bool descend);
// Keys compared with the host's relational operators; logic keys as the
// one-character strings Chr(0) and Chr(1). Returns <0, 0, >0.
int compareKeys(const Usual& a, const Usual& b);

}  // namespace qvmodel
