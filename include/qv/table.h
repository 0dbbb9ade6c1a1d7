// qv::Table: an in-memory table, typed.
//
// A handle on a qvMemTable server: copies share the server, which closes
// when the last handle (and every other owner) lets it go. Every call is a
// thin layer over the server's own operations (the same members late binding
// reaches), so clients registered with the server hear everything the typed
// calls do. Failures follow the policy of qv/error.h.
//
//   qv::Table people = qv::Table::create({{"NAME", 'C', 10}, {"AGE", 'N', 3}},
//                                        {{"Alice", 34}, {"Bob", 27}});
//   const qv::Field name = people.field("NAME"), age = people.field("AGE");
//   people.createOrder("BYAGE", "AGE");
//   if (people.seek(34)) std::cout << people.get<std::string>(name);
//   for (const qv::Record& r : people.records()) total += r.get<int64_t>(age);
//   people.setFilter("AGE >= 30");  people.count();  people.erase();  people.pack();
//
// Reads: get<T>(field) for T = std::string (text and memo fields), double,
// int64_t or int32_t (numbers; the integer types only for whole values),
// bool (logic), qv::Date (dates) or qv::Value (anything). A T that does not
// fit the value the field holds is a qv::Error (generic code 33) in every
// build. Away from any record (at the end position) a read gives the
// field's blank value, as the protocol does.
//
// The rest of the protocol stays reachable: server() is the qvMemTable
// underneath, self() the same as a host value for late-bound calls
// (host::Send) and for registering clients.
//
// Threading: none; a table belongs to the host's thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/value/ref.h"
#include "qv/error.h"
#include "qv/field.h"
#include "qv/options.h"
#include "qv/records.h"
#include "qv/value.h"

namespace qv {

class qvMemTable;

class Table {
 public:
  using Row = std::initializer_list<Value>;

  // A new table of `columns` holding `rows` (each row one value per column,
  // in column order). Throws qv::Error when the structure or the first row
  // is refused.
  static Table create(std::span<const Column> columns, std::initializer_list<Row> rows = {},
                      const TableOptions& options = {});
  static Table create(std::initializer_list<Column> columns, std::initializer_list<Row> rows = {},
                      const TableOptions& options = {});
  // A new table over `rows`, an ARRAY of row arrays, adopted as it is (not
  // copied): the caller and the table share the rows, as Init does.
  static Table adopt(std::span<const Column> columns, const Value& rows,
                     const TableOptions& options = {});
  // A typed handle on a server that exists already.
  explicit Table(host::Ref<qvMemTable> server);
  // Copies share the server (defined where qvMemTable is complete).
  Table(const Table&);
  Table(Table&&) noexcept;
  Table& operator=(const Table&);
  Table& operator=(Table&&) noexcept;
  ~Table();

  // The protocol underneath.
  qvMemTable& server() const noexcept { return *server_; }
  Value self() const;

  // Failures go to `handler` instead of being thrown (nullptr: thrown again).
  void onError(ErrorHandler handler) { onError_ = std::move(handler); }

  // ---- Structure ----
  uint32_t fieldCount() const;
  // The field of a name (any case, blanks trimmed) or number; throws
  // qv::Error when there is none.
  Field field(std::string_view name) const;
  Field field(uint32_t number) const;
  // The caption of the field's label, as data-aware controls show it.
  std::string caption(const Field& field) const;

  // ---- Position ----
  uint32_t recNo() const;
  uint32_t lastRec() const;
  bool bof() const;
  bool eof() const;
  // Whether the last seek found its value.
  bool found() const;

  // ---- Moves: each returns the protocol's answer ----
  bool goTop();
  bool goBottom();
  bool goTo(uint32_t recNo);
  bool skip(int32_t count = 1);
  bool seek(const Value& key, const SeekOptions& options = {});
  // The records navigation shows (current order, scope, filter, deleted
  // records hidden or shown), from the top; iterating moves the table.
  Records records() { return Records(*this); }

  // ---- Fields of the current record ----
  template <class T>
  T get(const Field& field) const;
  void set(const Field& field, const Value& value);
  void set(const Field& field, int64_t value);

  // ---- Editing ----
  // A new blank record, made current; false when the table holds as many
  // records as a table can.
  bool appendBlank();
  // The same, then `values` put into the fields, one per column from the first.
  bool append(Row values);
  void commit();

  // ---- Deleting and recalling ----
  // The current record: marked deleted (it stays, and navigation hides it
  // while deleted records are hidden), erased at once (it leaves the table,
  // the records after it are renumbered and the one that followed becomes
  // current), or recalled. False without a current record or on a
  // read-only table.
  bool markDeleted();
  bool erase();
  bool recall();
  // The same for every record of `scope`.
  bool markDeleted(const Scope& scope);
  bool erase(const Scope& scope);
  bool recall(const Scope& scope);
  // Recalls every record navigation shows (none while deleted records are
  // hidden, as RECALL ALL under SET DELETED ON).
  bool recallAll();
  // Whether the current record is marked deleted (true away from any record).
  bool deleted() const;
  // Erases every marked record in one pass and goes to the top; false on a
  // read-only table.
  bool pack();
  // Empties the table; the orders stay defined, without keys.
  void zap();

  // ---- Filter and counting ----
  // Hides the records for which `condition` (an expression of the host's
  // language over the fields) is not true, and goes to the top; a blank
  // condition shows every record again.
  void setFilter(std::string_view condition);
  // The same with a block given the server; filter() reports `text`
  // ("UNKNOWN" when empty).
  void setFilter(const ConditionBlock& condition, std::string_view text = {});
  void clearFilter();
  // The filter's text, "" without a filter.
  std::string filter() const;
  // The records of `scope` that navigation shows; the table is left where
  // the count ended (the end, for a count from the top).
  uint32_t count(const Scope& scope = {});

  // ---- Orders ----
  // A new order `name` keyed by `keyExpression` (an expression of the
  // host's language over the fields, e.g. "UPPER(NAME)"); the first order
  // becomes current. The options become the server's pending order
  // condition, as SetOrderCondition makes them.
  void createOrder(std::string_view name, std::string_view keyExpression,
                   const OrderOptions& options = {});
  // The same keyed by a block given the server: createOrder("N", qv::KeyBlock{block}).
  void createOrder(std::string_view name, const KeyBlock& key, const OrderOptions& options = {});
  // Selects an order by name, or the natural order.
  void selectOrder(std::string_view name);
  void selectNaturalOrder();
  // Removes an order, or every order.
  void removeOrder(std::string_view name);
  void removeAllOrders();
  uint32_t orderCount() const;
  // The current record's position in the current order (0: none), and the
  // keys within the current order's scope.
  uint32_t keyNo();
  uint32_t keyCount();
  // Limits the current order to keys from `top` to `bottom` (NIL leaves a
  // side open) and goes to the top of the range.
  void setScope(const Value& top, const Value& bottom);
  void clearScope();

 private:
  static Table open(const Value& structure, const Value& rows, const TableOptions& options);
  void createOrderFrom(std::string_view name, const Value& keyBlock, const Value& keyText,
                       const OrderOptions& options);
  // DELETE with a scope (marking or erasing) and a scoped Recall.
  bool deleteScope(const Scope& scope, bool markOnly);
  // One item of field information (FieldInfo kind) about field `number`.
  Value fieldInfo(int32_t kind, uint32_t number) const;
  Value read(const Field& field) const;
  // A value that does not fit the type read: delivered as a failure, and
  // the type's blank value in its place.
  template <class T>
  T mismatch(const Field& field, const Value& value, std::string_view as) const {
    reportMismatch(field, value, as);
    return T{};
  }
  void reportMismatch(const Field& field, const Value& value, std::string_view as) const;
  // Runs a framed operation of the server and delivers its failure by the
  // policy of qv/error.h; returns what the operation returned.
  template <class R, class Call>
  R run(Call&& call) const;

  host::Ref<qvMemTable> server_;
  ErrorHandler onError_;
};

template <class T>
T Table::get(const Field& field) const {
  const Value v = read(field);
  if constexpr (std::is_same_v<T, Value>) {
    return v;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.isString()) return mismatch<T>(field, v, "text");
    return std::string(v.asString());
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!v.isLogic()) return mismatch<T>(field, v, "a logic");
    return v.asLogic();
  } else if constexpr (std::is_same_v<T, Date>) {
    if (!v.isDate()) return mismatch<T>(field, v, "a date");
    return v.asDate();
  } else if constexpr (std::is_same_v<T, double>) {
    if (!v.isNumeric()) return mismatch<T>(field, v, "a number");
    return v.asDouble();
  } else {
    static_assert(
        std::is_same_v<T, int64_t> || std::is_same_v<T, int32_t>,
        "get<T>: T is std::string, double, int64_t, int32_t, bool, qv::Date or qv::Value");
    const double d = v.isNumeric() ? v.asDouble() : 0.5;
    const bool whole = v.isNumeric() && d == static_cast<double>(static_cast<int64_t>(d));
    if (!whole || d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d > static_cast<double>(std::numeric_limits<T>::max())) {
      return mismatch<T>(field, v,
                         std::is_same_v<T, int32_t> ? "a 32-bit whole number" : "a whole number");
    }
    return static_cast<T>(d);
  }
}

template <class T>
T Record::get(const Field& field) const {
  return table_->get<T>(field);
}

}  // namespace qv
