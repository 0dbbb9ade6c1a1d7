// qvMemTable: a data server that keeps its table in memory.
//
// It is handed a structure (one row per field: name, type letter, length,
// decimals) and a data array (one row array per record) and serves them
// through the data-server protocol: navigation, field reads and writes,
// append, delete and recall, orders, seek, scopes, filters, relations and
// client notifications. The data array is adopted, not copied: the caller and
// the server share the same rows.
//
// Every public operation has one shape: clear the error flag, run the body in
// the recovery frame (frame() below), report a raised error through
// Error(error, method symbol) and return a fixed default. Operations call one
// another through virtual members, so a C++ subclass override is honoured by
// internal calls and by late binding alike (server/core/class_init.cpp
// registers every operation by name).
//
// Positions: records are numbered from 1 to nLastRec; nLastRec + 1 is the end
// position, where field reads give the blank row.
//
// Threading: none of its own; an instance belongs to the host's thread.
// Ownership: instances live on the heap and are owned through Ref/Usual
// (create() or host::CreateInstance); Init registers the instance so that
// Axit closes it when the last reference goes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/error/error.h"
#include "host/error/error_block.h"
#include "host/framework/data_server.h"
#include "host/value/usual.h"
#include "server/orders/order.h"
#include "server/orders/order_condition.h"
#include "server/orders/row_ids.h"

namespace qv {

namespace nav {
class ElementWalker;
}

using host::Symbol;
using host::Usual;

// One normalised structure row.
struct FieldDef {
  std::string name;  // upper case, trimmed, unique
  char type;         // 'C', 'M', 'D', 'L', 'N', 'O' or 'U'
  int32_t len;
  int32_t dec;
  Symbol sym = {};  // the name as a symbol, interned once
};

class qvMemTable : public host::DataServer {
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
  // Lifecycle (server/core/lifecycle.cpp)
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
  // Errors (server/core/errors.cpp)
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
  // Notification (server/core/notify.cpp)
  // ------------------------------------------------------------------
  Usual Notify(const Usual& kNotification, const Usual& uDescription) override;
  virtual int32_t SuspendNotification();
  virtual int32_t ResetNotification();
  virtual void NotifyBufferFlush();  // `__NotifyBufferFlush`
  // Drops the selection of a selective child (the master forgets this child).
  virtual Usual ClearSelection();

  // ------------------------------------------------------------------
  // Structure and properties (server/core/structure.cpp, properties.cpp)
  // ------------------------------------------------------------------
  Usual DbStruct();                              // a deep copy of the structure
  virtual bool DbStruct(const Usual& auStruct);  // installs a structure (empty table only)
  virtual uint32_t DataFormat();
  virtual uint32_t DataFormat(uint32_t nFormat);
  virtual bool ReadOnly();
  virtual bool ReadOnly(bool lNewValue);
  virtual Usual Data();  // aData itself
  virtual bool Used();
  virtual int32_t LastRec();
  int32_t RecCount();
  virtual uint32_t SetViewDeleted();
  virtual uint32_t SetViewDeleted(uint32_t nMode);
  virtual bool IsViewDeleted();  // `__IsViewDeleted`

  // ------------------------------------------------------------------
  // Field values (server/fields/)
  // ------------------------------------------------------------------
  Usual FIELDGET(const Usual& uField) override;
  Usual FIELDPUT(const Usual& uField, const Usual& uValue) override;
  // FIELDPUT with the number of arguments the caller passed (late binding
  // passes its count; FIELDPUT insists on two).
  Usual fieldPut(const Usual& uField, const Usual& uValue, uint32_t passed);
  uint32_t FieldPos(const Usual& uField) override;
  Usual FieldName(const Usual& nField) override;

  // ------------------------------------------------------------------
  // Positioning engine (server/navigation/positioning*.cpp)
  // ------------------------------------------------------------------
  virtual bool DBSGoTop();                      // `__DBSGoTop`
  virtual bool DBSGoBottom();                   // `__DBSGoBottom`
  virtual bool DBSGoTo(int32_t nRecordNumber);  // `__DBSGoTo`
  virtual bool DBSSkip(int32_t nRecordCount);   // `__DBSSkip`

  // ------------------------------------------------------------------
  // Navigation methods (server/navigation/methods.cpp)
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
  // Seek (server/navigation/seek.cpp)
  // ------------------------------------------------------------------
  virtual bool Seek(const Usual& uSeekValue, const Usual& lSoft, const Usual& lLast);
  virtual bool DBSSeek(const Usual& uSeekValue, const Usual& lSoft,
                       const Usual& lLast);  // `__DBSSeek`

  // ------------------------------------------------------------------
  // Orders: condition, creation, key upkeep, selection (server/orders/)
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
  // Order information and scopes (server/orders/order_info*.cpp, scopes.cpp)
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
  // Append, commit, locks, information (server/editing/)
  // ------------------------------------------------------------------
  virtual bool Append(const Usual& uIgnored);
  virtual bool Commit();
  virtual bool RLOCK(const Usual& uRecord);
  virtual bool FLOCK();
  virtual bool Unlock(const Usual& uRecord);
  virtual bool RLockVerify();
  virtual Usual Info(const Usual& kInfoType, Usual& uInfo);
  virtual bool Deleted();  // access: deleted flag of the current record

  // ------------------------------------------------------------------
  // State. Field names are those of the protocol; compact C++ forms are used
  // where nothing outside sees the host form.
  // ------------------------------------------------------------------
  std::vector<FieldDef> aStruct;  // normalised structure
  Usual aData;                    // the data array (ARRAY), NIL when closed
  std::vector<uint8_t> aDeleted;  // deleted flag per record (index = record - 1)
  Usual aBlankRow;                // ARRAY of blank values, NIL when closed
  bool lUsed = false;
  Usual oErrInfo = Usual::nullObject();
  bool lErrorFlag = false;
  bool lBof = true;
  bool lEof = true;
  uint32_t nRecNo = 1;
  int32_t nLastRec = 0;
  std::vector<std::unique_ptr<Order>> aOrders;      // in creation order; number = index + 1
  uint32_t nOrder = 0;                              // current order, 0 = natural order
  std::unique_ptr<OrderCondition> pOrderCondition;  // pending condition for the next order
  RowIds rowIds;                                    // stable row identities for the orders
  std::string cFilter;
  Usual cbFilterBlock = Usual::nullCodeBlock();
  uint32_t nDataFormat = 1;
  bool lReadOnly = false;
  bool lAnsi = true;
  uint16_t wDecimalSep = '.';
  uint32_t nViewDeleted = 0;
  int16_t wSuspendNotify = 0;
  bool lPendingCommit = false;
  bool lFound = true;
  // Child relations: entries {child server, relation text}.
  struct ChildEntry {
    Usual server;
    std::string relation;
  };
  std::vector<ChildEntry> aChildren;
  bool lSelective = false;
  int16_t wSelectionState = 0;
  Usual oMaster = Usual::nullObject();
  uint32_t wMasterWorkArea = 0;
  Usual cbMasterSelection = Usual::nullCodeBlock();
  Usual uSelectionValue;
  Usual cbSelectionKey = Usual::nullCodeBlock();
  uint16_t wMasterDecimalSep = 0;

  uint32_t nChildCount() const noexcept { return static_cast<uint32_t>(aChildren.size()); }
  uint32_t nOrderCount() const noexcept { return static_cast<uint32_t>(aOrders.size()); }
  // The current order, null in natural order.
  Order* currentOrder() noexcept { return nOrder == 0 ? nullptr : aOrders[nOrder - 1].get(); }
  // Order n (1-based). REQUIRES: 1 <= n <= nOrderCount().
  Order& order(uint32_t n) noexcept { return *aOrders[n - 1]; }

 protected:
  // The recovery frame of every public operation: clears the error flag,
  // runs `body`, and on a raised error reports it with Error(error, method)
  // and returns `fallback`.
  template <class R, class Body>
  R frame(Symbol method, R fallback, Body&& body) {
    lErrorFlag = false;
    return host::Recover<R>(std::move(fallback), std::forward<Body>(body),
                            [&](const host::Ref<host::Error>& e) { Error(Usual(e), method); });
  }

  // Raises a DbError of this server: {self, method, code, description [, value, name]}.
  [[noreturn]] void raise(Symbol method, host::GenCode genCode, std::string description);
  [[noreturn]] void raise(Symbol method, host::GenCode genCode, std::string description, Usual argValue,
                          std::string argName);

  // Sends a notification through the (virtual) Notify; TRUE unless refused.
  bool notify(int32_t code, const Usual& description = {});
  // Asks for permission to move (notification 2); raises the "IntentToMove
  // returned false." error with `method` when refused.
  void requireIntentToMove(Symbol method);
  // Asks the master, when it has a __ClearChildRelation, to drop this server
  // from its children.
  void leaveMaster();
  // Forgets the master and the selection it gave (not selective afterwards).
  void forgetSelection();

  // Whether the server stands on a record (1 <= nRecNo <= nLastRec).
  bool positioned() const noexcept {
    return nLastRec > 0 && nRecNo >= 1 && nRecNo <= static_cast<uint32_t>(nLastRec);
  }
  // Row array of record `rec` (1-based); a host error when the table is
  // closed, the record does not exist or its row is not an array.
  host::ArrayData& row(uint32_t rec);
  // Value slot of field `field` in record `rec`; a bound error for a short row.
  Usual& fieldSlot(uint32_t rec, uint32_t field);
  // Deleted flag of record `rec`; a host error when the table is closed or
  // the record does not exist.
  bool deletedFlag(uint32_t rec) const;
  // Field number of an upper-case name, 0 when no field has it.
  uint32_t fieldByName(std::string_view upperName) const noexcept;
  // Field number of a designation (number, name or symbol); raises an
  // argument error (message 5211) with `method` when it designates no field.
  uint32_t resolveField(const Usual& uField, Symbol method);
  // A stored value as FIELDGET returns it in modes 1 and 2: type-tested and
  // shaped to the field.
  Usual shapeForRead(Usual value, const FieldDef& f);

  // Checks the first row handed to Use: an array with at least one value per
  // field, and in data-format mode 2 values of the fields' types and widths.
  // Raises the "Invalid parameter" error of Use when it is not.
  void validateFirstRow(const Usual& first);
  [[noreturn]] void raiseInvalidData();

  // Whether record `rec` is shown: not deleted (or deleted records shown) and
  // accepted by the filter block, evaluated while `rec` is current.
  // REQUIRES: 1 <= rec <= nLastRec and nRecNo == rec.
  bool visible(uint32_t rec);
  // Stands on an empty table: record 1, both flags set.
  void standOnEmptyTable();
  // The first visible record after `from` in direction `d` (making each
  // candidate current), or 0 with `out` set to 0 or nLastRec + 1.
  uint32_t nextVisible(int64_t from, int d, int64_t& out);
  void skipNatural(int32_t n);
  template <class Check, class Move>
  bool navigate(Symbol method, Check&& check, Move&& move, int32_t afterCode,
                const Usual& afterDescription);

  // --- orders (server/orders/order_support.cpp) ---
  // The RowId of record `rec`. REQUIRES: 1 <= rec <= nLastRec.
  orders::RowId rowOf(uint32_t rec) const noexcept { return rowIds.idOf(rec); }
  // The order an order designation names, by the rules every order operation
  // shares: with no orders 0; NIL or "" the current order; a name the first
  // order of that name (trimmed, upper case; 0 when none); a number >= 0 that
  // order, 0 meaning the current one. Returns false for a designation that
  // names no order at all: a number beyond the orders, a negative number,
  // another kind.
  bool designatedOrder(const Usual& uOrder, uint32_t& number);
  // Evaluates a block on behalf of this server (it is the field context),
  // with the server as argument when `withServer`.
  Usual evalBlock(const Usual& block, bool withServer);
  // Whether a condition block answers exactly TRUE.
  bool holds(const Usual& block, bool withServer) { return isTrue(evalBlock(block, withServer)); }
  static bool isTrue(const Usual& v) noexcept { return v.isLogic() && v.asLogic(); }
  // The key of the current record by `keyBlock`, evaluated with the server
  // as argument under the server's decimal separator; a key of another kind
  // than "C", "D", "L" or "N" raises "The data type which can't be sorted is
  // found." (999) with `method`.
  Usual evalKey(const Usual& keyBlock, Symbol method);
  // Raises the argument error of an order number outside 1..nOrderCount().
  void requireOrderNumber(uint32_t wOrder, Symbol method);
  // Adds the current record's key to order `wOrder` (the body of
  // __OrderKeyAdd). `knownKey`, when given, is the record's key by the
  // order's own block, already computed.
  bool addCurrentKey(uint32_t wOrder, const Usual& uExpr, const Usual* knownKey, Symbol method);
  // The body of __OrderKeyUpd (raising on failure).
  void updateCurrentKey(uint32_t wOrder, Symbol method);
  // Brings every order up to date with a change of field `field` of the
  // current record; FALSE when order `failed` could not take its key
  // (FIELDPUT's upkeep).
  bool keysFollowChange(uint32_t field, uint32_t& failed);
  // The field numbers a key block reads, when it reads nothing else.
  std::optional<std::vector<uint32_t>> keyFieldsOf(const Usual& keyBlock) const;
  // Gives orders 1..upTo the current record's key again (after a refused
  // change was undone), reporting nothing.
  void repairKeys(uint32_t upTo);
  // Removes record `rec` from every order.
  void dropKeysOf(uint32_t rec);
  // Visits the records an order build takes and gives their keys to `add`.
  template <class Add>
  void visitBuild(const Usual& keyBlock, const OrderCondition& condition, Add&& add);
  // The key position of the current record in the current order: the
  // position of the element that holds it, 0 when none holds it or the
  // server stands on no record.
  uint32_t currentKeyPos();

  // --- ordered positioning, seek and order information
  //     (server/navigation/positioning_ordered.cpp, seek.cpp,
  //      server/orders/order_info*.cpp, scopes.cpp) ---
  // The ordered branches of __DBSGoTop, __DBSGoBottom and __DBSSkip, run
  // inside their frames. REQUIRES: nOrder != 0 and nLastRec >= 1.
  bool goTopOrdered();
  bool goBottomOrdered();
  void skipOrdered(int32_t n);
  bool scopeHoldsNoKey(const Order& order);
  bool standPastEmptyScope();
  // Asks the memory for the records the next steps of a walk will read.
  void prefetchAhead(const orders::OrderIndex::Cursor& landed, int d);
  // Stands on the first (top) or last key and, when its record is hidden,
  // skips to the next visible one.
  bool standOnEdge(bool top);
  // __DBSGoBottom with a bottom scope: the last visible key within the scope.
  bool seekBottomOfScope();
  // The end of a seek: stands on the element at ascending-key index
  // `valueIndex` (found), or at the end position with both flags FALSE when
  // it is 0 (not found). Returns whether it found.
  bool landOnSeek(Order& order, nav::ElementWalker& walk, uint32_t valueIndex);
  // The key position of the current record in `order` (see currentKeyPos).
  uint32_t keyPosIn(Order& order);
  // Makes the record of `row` current and tells whether it is visible.
  // Raises when the test changed the current order or its keys (a filter
  // block that edits them), since the walk in progress would then be lost.
  bool visibleKey(Order& order, orders::RowId row);
  // Stands on the record of `row`, not at the begin or end.
  void standOnKey(orders::RowId row);
  // __DBOrderInfo's answers about the current record's key (kinds 3, 24,
  // 25, 28, 38), the key count (26) and the scopes (39 to 42); false when
  // the kind fails.
  bool currentKeyInfo(uint32_t kind, Order& order, Usual& answer);
  // The answers of the kinds that only read (or need no order, d == 0).
  Usual plainOrderInfo(uint32_t kind, uint32_t d);
  uint32_t keyCountInScope(const Order& order);
  bool scopeInfo(uint32_t kind, Order& order, Usual& value);
  // The key the order's block gives on a blank record, learned on a
  // temporary server; false when that server could not be opened.
  bool blankRecordKey(const Order& order, Usual& key);

 private:
  Usual self();  // this server as a Usual
};

using qvMemTableRef = host::Ref<qvMemTable>;

}  // namespace qv
