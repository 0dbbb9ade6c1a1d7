// qvMemTable: a data server that keeps its table in memory.
//
// It is handed a structure (one row per field: name, type letter, length,
// decimals) and a data array (one row array per record) and serves them
// through the data-server protocol: navigation, field reads and writes,
// append, delete and recall, orders, seek, scopes, filters, relations and
// client notifications. The data array is adopted, not copied: the caller and
// the server share the same rows.
//
// The class is the protocol's facade: the operations reachable by name, the
// error frame, and the calls into the subsystems, which own the state:
//
//   folder            type                   owns
//   server/core       core::Records          the data array, the deleted flags, the record
//                                            count, the in-use and commit-pending flags
//                     core::ServerSettings   data-format mode, read-only, ANSI, the key
//                                            separator, the view-deleted mode
//                     core::ErrorState       the last error and the error flag
//                     core::Suspension       the notification suspension counter
//                     core::ServerContext    nothing: the server its subsystems act for
//                                            (evaluating blocks, raising its DbErrors)
//   server/fields     fields::Structure      the field definitions and the blank row, by
//                                            the one table of field types (field_type.h)
//   server/orders     orders::OrderSet       the orders with their keys and scopes, the
//                                            current order, the pending order condition,
//                                            the stable row ids the orders hold
//   server/navigation nav::Navigator         the position (record, begin and end flags,
//                                            found flag) and the engine that moves it:
//                                            top, bottom, go to, skip, seek
//   server/filter     filter::Filter         the filter text and block; beside it how
//                                            SetFilter's and the scoped operations'
//                                            arguments are read (FilterRequest, Scope)
//   server/relations  relations::Relations   the child servers, the selection of a
//                                            selective child
//   server/editing    nothing lasting: the keys a record gives up while it leaves
//                     the table (KeysTakenOut), put back when an order refuses
//
// The subsystems depend downwards only: core <- fields <- orders <-
// navigation; filter and relations on core; editing on orders. None includes this header; this
// class wires them and is the only place that calls the virtual operations.
// Every public operation has one shape: clear the error flag, run the body in
// the recovery frame (frame() below), report a raised error through
// Error(error, method symbol) and return a fixed default. Operations call one
// another through virtual members, so a C++ subclass override is honoured by
// internal calls and by late binding alike (server/facade/class_init.cpp
// registers every operation by name).
//
// Positions: records are numbered from 1 to LastRec(); LastRec() + 1 is the
// end position, where field reads give the blank row.
//
// Threading: none of its own; an instance belongs to the host's thread.
// Ownership: instances live on the heap and are owned through Ref/Usual
// (create() or host::CreateInstance(#QVMEMTABLE)); Init registers the
// instance so that Axit closes it when the last reference goes.
#pragma once

#include <cstdint>
#include <exception>
#include <typeinfo>

#include "host/error/error_block.h"
#include "host/framework/data_server.h"
#include "host/framework/notification.h"
#include "host/value/usual.h"
#include "server/core/error_state.h"
#include "server/core/records.h"
#include "server/core/server_context.h"
#include "server/core/server_settings.h"
#include "server/core/suspension.h"
#include "server/fields/structure.h"
#include "server/filter/filter.h"
#include "server/navigation/navigator.h"
#include "server/orders/order_set.h"
#include "server/relations/relations.h"

namespace qv {

using host::Symbol;
using host::Usual;

class qvMemTable : public host::DataServer, private nav::RecordVisibility {
 public:
  // The class as registered with the host (registering it on first use).
  static const host::ClassInfo& Class();
  // Class registration entry point (`__ClassInit`): registers qvMemTable
  // and the library's exported functions qv_LangStr and qv_SPrintF with the
  // host.
  static void ClassInit();

  qvMemTable();
  ~qvMemTable() override;

  // A new instance initialised with Init(auStruct, auData, uDataFormat, uReadOnly).
  static host::Ref<qvMemTable> create(const Usual& auStruct = {}, const Usual& auData = {},
                                      const Usual& uDataFormat = {}, const Usual& uReadOnly = {});

  // ------------------------------------------------------------------
  // Lifecycle
  // ------------------------------------------------------------------
  // Constructor body: structure, data, data-format mode (0, 1 or 2, default
  // 1), read-only flag. Returns the instance itself, also when it failed (it
  // is then closed).
  virtual Usual Init(const Usual& auStruct, const Usual& auData, const Usual& uDataFormat,
                     const Usual& uReadOnly);
  // Binds rows to the structure: replaces the data (lAppend FALSE, adopting
  // the caller's array) or adds the rows after the existing records.
  virtual bool Use(const Usual& auData, bool lAppend);
  bool Close() override;
  virtual Usual Axit();

  // ------------------------------------------------------------------
  // Errors
  // ------------------------------------------------------------------
  // Stamps the error with the method and this server, makes the status label,
  // records it and hands it to the first client with an Error method, else to
  // the global error block. Returns what that returned.
  virtual Usual Error(const Usual& oError, Symbol symMethod);
  // `__GenerateStatusHL`: the status HyperLabel of an error; records the error.
  virtual Usual GenerateStatusHL(const Usual& oError);
  virtual Usual ErrInfo();  // the last error while the error flag is set, else NULL_OBJECT
  Usual Status();           // the last status label while the flag is set, else NULL_OBJECT

  // ------------------------------------------------------------------
  // Notification
  // ------------------------------------------------------------------
  Usual Notify(const Usual& kNotification, const Usual& uDescription) override;
  virtual int32_t SuspendNotification();
  virtual int32_t ResetNotification();
  virtual void NotifyBufferFlush();  // `__NotifyBufferFlush`
  // Drops the selection of a selective child (the master forgets this child).
  virtual Usual ClearSelection();

  // ------------------------------------------------------------------
  // Structure and properties
  // ------------------------------------------------------------------
  Usual DbStruct();                              // a deep copy of the structure
  virtual bool DbStruct(const Usual& auStruct);  // installs a structure (empty table only)
  virtual uint32_t DataFormat();
  virtual uint32_t DataFormat(uint32_t nFormat);
  virtual bool ReadOnly();
  virtual bool ReadOnly(bool lNewValue);
  virtual Usual Data();  // the data array itself
  virtual bool Used();
  virtual int32_t LastRec();
  int32_t RecCount();
  virtual uint32_t SetViewDeleted();
  virtual uint32_t SetViewDeleted(uint32_t nMode);
  virtual bool IsViewDeleted();  // `__IsViewDeleted`

  // ------------------------------------------------------------------
  // Field values
  // ------------------------------------------------------------------
  Usual FIELDGET(const Usual& uField) override;
  Usual FIELDPUT(const Usual& uField, const Usual& uValue) override;
  // FIELDPUT with the number of arguments the caller passed (late binding
  // passes its count; FIELDPUT insists on two).
  Usual fieldPut(const Usual& uField, const Usual& uValue, uint32_t passed);
  uint32_t FieldPos(const Usual& uField) override;
  Usual FieldName(const Usual& nField) override;

  // ------------------------------------------------------------------
  // Field metadata
  // ------------------------------------------------------------------
  virtual Symbol FieldSym(const Usual& uField);
  // The FieldSpec of the field's DataField, built on first demand and kept.
  virtual Usual FieldSpec(const Usual& uField);
  // One item of information about a field (kinds 1 to 5, and a few that
  // answer NIL); the answer also goes into uFieldVal, which is never read.
  // `passed` is the number of arguments the caller gave.
  Usual FieldInfo(const Usual& kFieldInfoType, const Usual& uField, Usual& uFieldVal,
                  uint32_t passed = 3);
  // `__BuildDataField`: a new DataField for a structure row, NULL_OBJECT
  // when aField is not an array.
  virtual Usual BuildDataField(const Usual& aField);

  // ------------------------------------------------------------------
  // Positioning engine
  // ------------------------------------------------------------------
  virtual bool DBSGoTop();                      // `__DBSGoTop`
  virtual bool DBSGoBottom();                   // `__DBSGoBottom`
  virtual bool DBSGoTo(int32_t nRecordNumber);  // `__DBSGoTo`
  virtual bool DBSSkip(int32_t nRecordCount);   // `__DBSSkip`

  // ------------------------------------------------------------------
  // Navigation methods
  // ------------------------------------------------------------------
  virtual bool GoTop();
  virtual bool GoBottom();
  virtual bool GoTo(const Usual& nRecordNumber);
  virtual bool Skip(const Usual& nRecordCount);
  // The BOF and EOF accesses. (EOF is a C library macro, hence the C++ spelling.)
  virtual bool Bof();
  virtual bool Eof();
  virtual Usual RecNo();                     // access
  virtual Usual RecNo(const Usual& nValue);  // assign: GoTo, yields nValue
  virtual bool Refresh();

  // ------------------------------------------------------------------
  // Seek
  // ------------------------------------------------------------------
  virtual bool Seek(const Usual& uSeekValue, const Usual& lSoft, const Usual& lLast);
  virtual bool DBSSeek(const Usual& uSeekValue, const Usual& lSoft,
                       const Usual& lLast);  // `__DBSSeek`

  // ------------------------------------------------------------------
  // Orders: condition, creation, key upkeep, selection
  // ------------------------------------------------------------------
  virtual bool SetOrderCondition(const Usual& cFor, const Usual& cbForBlock, const Usual& lAll,
                                 const Usual& cbWhileBlock, const Usual& cbEvalBlock,
                                 const Usual& nStep, const Usual& nStart, const Usual& nNext,
                                 const Usual& nRecord, const Usual& lRest, const Usual& lDescend,
                                 const Usual& lAdditive, const Usual& lCurrent,
                                 const Usual& lCustom, const Usual& lNoOptimize);
  virtual bool CreateOrder(const Usual& cOrderName, const Usual& uIndexFile, const Usual& cExpr,
                           const Usual& cbExpr, const Usual& lUnique, const Usual& lDescend);
  virtual bool OrderKeyAdd(uint32_t wOrder, const Usual& uExpr);               // `__OrderKeyAdd`
  virtual bool OrderKeyDel(uint32_t wOrder, int32_t liRecNo, bool lRenumber);  // `__OrderKeyDel`
  virtual bool OrderKeyUpd(uint32_t wOrder);                                   // `__OrderKeyUpd`
  virtual bool OrderKeyAdd(const Usual& uOrder, const Usual& uIndexFile, const Usual& uKeyValue);
  virtual bool OrderKeyDel(const Usual& uOrder, const Usual& uIndexFile);
  virtual bool SetOrder(const Usual& uOrder, const Usual& uIndexFile);
  virtual bool ClearOrder(const Usual& uOrder);

  // ------------------------------------------------------------------
  // Order information and scopes
  // ------------------------------------------------------------------
  // `__DBOrderInfo`: answers (and for some kinds carries out) one question
  // about an order; the answer comes back in uOrderValue.
  virtual bool DBOrderInfo(uint32_t kOrderInfoType, const Usual& uIndexFile, const Usual& uOrder,
                           Usual& uOrderValue);
  virtual Usual OrderInfo(const Usual& kOrderInfoType, const Usual& uIndexFile, const Usual& uOrder,
                          const Usual& uOrderValue);
  virtual Usual INDEXKEY(const Usual& uOrder);
  virtual int32_t INDEXORD();
  Usual OrderKeyNo(const Usual& uOrder, const Usual& uIndexFile);  // method
  Usual OrderKeyNo();                                              // access: current order
  virtual Usual OrderKeyCount(const Usual& uOrder, const Usual& uIndexFile);
  Usual OrderKeyVal();  // access
  Usual OrderScope(const Usual& nScope, const Usual& uScopeValue);
  virtual Usual ClearOrderScope();
  Usual OrderTopScope();
  Usual OrderTopScope(const Usual& uValue);
  Usual OrderBottomScope();
  Usual OrderBottomScope(const Usual& uValue);

  // ------------------------------------------------------------------
  // Append, commit, locks, information
  // ------------------------------------------------------------------
  virtual bool Append(const Usual& uIgnored);
  virtual bool Commit();
  virtual bool RLOCK(const Usual& uRecord);
  virtual bool FLOCK();
  virtual bool Unlock(const Usual& uRecord);
  virtual bool RLockVerify();
  virtual Usual Info(const Usual& kInfoType, Usual& uInfo);

  // ------------------------------------------------------------------
  // Deleting, recalling, packing, zapping
  // ------------------------------------------------------------------
  // Marks (lMarkOnly TRUE or not a LOGIC) or erases the current record, or
  // the records of a scope. An erased record leaves the table at once and the
  // records after it are renumbered.
  virtual bool DELETE(const Usual& cbForBlock, const Usual& cbWhileBlock, const Usual& uScope,
                      const Usual& lMarkOnly);
  virtual bool Recall(const Usual& cbForBlock, const Usual& cbWhileBlock, const Usual& uScope);
  // Recalls every record navigation shows.
  virtual bool RecallAll();
  virtual bool DBDelete(bool lMarkOnly);  // `__DBDelete`: the current record, no notification
  virtual bool DBRecall();                // `__DBRecall`: the current record, no notification
  virtual bool Deleted();                 // access: deleted flag of the current record
  // Erases every marked record in one pass, then goes to the top.
  virtual bool Pack();
  // Empties the table; the orders stay defined, without keys.
  virtual bool Zap();

  // ------------------------------------------------------------------
  // Filter
  // ------------------------------------------------------------------
  virtual bool SetFilter(const Usual& cbFilterBlock, const Usual& cFilterText);
  // SetFilter with the number of arguments the caller passed (none clears).
  bool setFilter(const Usual& cbFilterBlock, const Usual& cFilterText, uint32_t passed);
  virtual bool ClearFilter();
  virtual Usual Filter();             // access: the filter text, "" without a filter
  Usual Filter(const Usual& uValue);  // assign: SetFilter(uValue); yields uValue

  // ------------------------------------------------------------------
  // Scoped evaluation
  // ------------------------------------------------------------------
  // `__DbServerEval`: evaluates uBlock (given the server) on each record of
  // the scope that passes the for condition; FALSE when the block answered
  // FALSE or an error was reported. uRecord, lArg7 and lArg8 are not used.
  virtual bool DbServerEval(const Usual& uBlock, const Usual& uForBlock, const Usual& uWhileBlock,
                            int32_t nNext, const Usual& uRecord, bool lRest, bool lArg7,
                            bool lArg8);
  // `__DbEraseEval`: the same for a block that erases the record it is run
  // on; the walk goes on from the record the erase made current.
  virtual bool DbEraseEval(const Usual& uBlock, const Usual& uForBlock, const Usual& uWhileBlock,
                           int32_t nNext, const Usual& uRecord, bool lRest, bool lArg7, bool lArg8);
  // The number of records of the scope that pass the for condition (every
  // visible record without arguments); 0 after a reported error.
  virtual int32_t Count(const Usual& cbForBlock, const Usual& cbWhileBlock, const Usual& uScope);

 protected:
  // The recovery frame of every public operation: clears the error flag,
  // runs `body`, and on a raised error reports it with Error(error, method)
  // and returns `fallback`.
  template <class R, class Body>
  R frame(Symbol method, R fallback, Body&& body) {
    errors_.clearFlag();
    return host::Recover<R>(std::move(fallback), std::forward<Body>(body),
                            [&](const host::Ref<host::Error>& e) { Error(Usual(e), method); });
  }

 private:
  // Tests reach the subsystems through this one door (tests/support).
  friend struct ServerProbe;

  // nav::RecordVisibility: not deleted (or deleted records shown) and
  // accepted by the filter block.
  bool isVisible(uint32_t rec) override;
  bool allVisible() override;

  // Sends a notification through the (virtual) Notify; TRUE unless refused.
  // A server of this very class with nobody to tell skips the call, which
  // would return TRUE at once (a subclass may override Notify: it is asked).
  bool notify(host::Notification code, const Usual& description = {}) {
    return nobodyListens() || tell(code, description);
  }
  bool nobodyListens() const noexcept {
    return nClientCount == 0 && relations_.childCount() == 0 && typeid(*this) == typeid(qvMemTable);
  }
  bool tell(host::Notification code, const Usual& description);
  // Asks for permission to move (notification 2); raises the "IntentToMove
  // returned false." error with `method` when refused.
  void requireIntentToMove(Symbol method) {
    if (!notify(host::Notification::IntentToMove)) refuseMove(method);
  }
  [[noreturn]] void refuseMove(Symbol method);
  // The common frame of the moving methods: `check` validates the argument
  // (raising), then the clients are asked, `move` runs the engine and the
  // clients hear `after`.
  template <class Check, class Move>
  bool navigate(Symbol method, Check&& check, Move&& move, host::Notification after,
                const Usual& afterDescription);
  // Carries out what a move to the top or bottom handed over.
  bool finishLanding(nav::Landing landing);
  // __DBSGoBottom with a bottom scope (__DBSGoTop in a descending order):
  // the last visible key within the scope, reported as a seek.
  bool seekLastInScope();

  // The field number of a designation; raises "Wrong field specification."
  // with `method` when it designates none, code 35 when the table is closed.
  // The common case, a field number of an open table, stays inline: every
  // field read and write takes it.
  uint32_t resolveField(const Usual& uField, Symbol method) {
    if (uField.isLong() && structure_.open()) {
      const int32_t n = uField.asLong();
      if (n >= 1 && static_cast<uint32_t>(n) <= nFieldCount) return static_cast<uint32_t>(n);
    }
    return resolveFieldByDesignation(uField, method);
  }
  uint32_t resolveFieldByDesignation(const Usual& uField, Symbol method);
  // Raises the report of a stored value that FIELDGET may not return.
  [[noreturn]] void refuseRead(const Usual& value, const fields::FieldDef& field);

  // Raises the argument error of an order number outside 1..count.
  void requireOrderNumber(uint32_t wOrder, Symbol method);
  // Adds the current record's key to order `wOrder` (the body of
  // __OrderKeyAdd). `knownKey`, when given, is the record's key by the
  // order's own block, already computed.
  bool addCurrentKey(uint32_t wOrder, const Usual& uExpr, const Usual* knownKey, Symbol method);
  // The body of __OrderKeyUpd (raising on failure).
  void updateCurrentKey(uint32_t wOrder, Symbol method);
  // The current record's key by `keyBlock` (the order's own or a custom
  // one); a blank record's key by the order's own block is computed once
  // (Order::blankKey).
  Usual keyOfCurrent(const Order& order, const Usual& keyBlock, Symbol method);
  // Gives orders 1..upTo the current record's key again (after a refused
  // change was undone), reporting nothing.
  void repairKeys(uint32_t upTo);
  // The record the current position stands on, as a row id.
  orders::RowId currentRow() const noexcept { return orders_.rowIds().idOf(navigator_.recNo()); }

  // The walk of __DbServerEval and of __DbEraseEval (`erasing`).
  bool walkScope(Symbol method, const Usual& uBlock, const Usual& uForBlock,
                 const Usual& uWhileBlock, int32_t nNext, bool lRest, bool erasing);
  // Evaluates `block` on every record navigation shows, from the top: the
  // walk of RecallAll and of Count without arguments.
  bool walkAll(const Usual& block);
  // Erases the current record: the erasing half of __DBDelete.
  void eraseCurrent();
  // Takes record `rec` (row `row`) out of every order through __OrderKeyDel;
  // when an order refuses, the keys already taken out go back and the
  // answer is FALSE.
  bool takeOutOfOrders(uint32_t rec, orders::RowId row);
  // Whether the engine stands on a record before record `rec` (row `row`)
  // in the current order's sequence (record numbers in natural order).
  bool standsBefore(uint32_t rec, orders::RowId row) const;
  // Packing, in a subclass (which may override __OrderKeyDel): asks every
  // order to let each marked record go, from the last record to the first.
  // Returns the record whose step refused, its failure in `failure`, or 0.
  uint32_t askOrdersToLetGo(std::exception_ptr& failure);
  // Packing: the marked records from `first` on leave the table and every
  // order (those already taken out of the orders included); the orders
  // follow the new row ids.
  void removeMarkedRows(uint32_t first);
  // The DataField of field n, built by __BuildDataField on first demand and
  // kept; raises "Failure" with `method` when it cannot be built.
  host::Usual fieldObject(uint32_t n, Symbol method);

  core::ServerContext context_{*this};
  // Set while Append gives the new blank record its keys.
  bool appendingBlank_ = false;
  // Set while __DbEraseEval walks: erasing the last record of the walk then
  // leaves the end position, which ends the walk, instead of stepping back
  // onto the new last record (which the walk would erase next).
  bool erasingWalk_ = false;
  core::ErrorState errors_;
  core::Suspension suspension_;
  core::ServerSettings settings_;
  core::Records records_;
  fields::Structure structure_;
  orders::OrderSet orders_;
  nav::Navigator navigator_{records_, orders_, *this};
  filter::Filter filter_;
  relations::Relations relations_;
};

using qvMemTableRef = host::Ref<qvMemTable>;

}  // namespace qv
