// The typed table: every call a thin layer over the server's operations,
// failures delivered by the policy of include/qv/error.h.
#include "qv/table.h"

#include "host/value/array_data.h"
#include "host/value/raise.h"
#include "server/api/error_capture.h"
#include "server/api/table_run.h"
#include "server/fields/field_info_kind.h"
#include "server/qv_mem_table.h"

namespace qv {

using host::ArrayData;

namespace {

// Builds the structure array the server takes: one four-element array per column, holding the
// name, the type as one-character text, the length and the decimals. A column named AGE of type
// 'N', length 3, decimals 0 gives {"AGE", "N", 3, 0}.
Value structureOf(std::span<const Column> columns) {
  Value structure(ArrayData::make());
  for (const Column& c : columns) {
    structure.asArray().push_back(Value(ArrayData::of(
        {Value(c.name), Value(std::string_view(&c.type, 1)), Value(c.length), Value(c.decimals)})));
  }
  return structure;
}

Value rowsOf(std::initializer_list<Table::Row> rows) {
  Value data(ArrayData::make());
  data.asArray().reserve(rows.size());
  for (const Table::Row& row : rows) data.asArray().push_back(Value(ArrayData::of(row)));
  return data;
}

}  // namespace

// ---- Construction ----

Table::Table(host::Ref<qvMemTable> server) : server_(std::move(server)) {}

Table::Table(const Table&) = default;
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(const Table&) = default;
Table& Table::operator=(Table&&) noexcept = default;
Table::~Table() = default;

// The capture must be live while the server is created, so that a refused structure or row is kept
// instead of going to the global error block. The failure is always thrown here, because the new
// table has no handler yet.
Table Table::open(const Value& structure, const Value& rows, const TableOptions& options) {
  api::ErrorCapture capture;
  host::Ref<qvMemTable> server = qvMemTable::create(
      structure, rows, Value(static_cast<int32_t>(options.dataFormat)), Value(options.readOnly));
  // A refused structure or first row is reported, and the server closed.
  if (host::Ref<host::Error> failure = capture.seen()) throw Error(failure);
  return Table(std::move(server));
}

Table Table::create(std::span<const Column> columns, std::initializer_list<Row> rows,
                    const TableOptions& options) {
  return open(structureOf(columns), rowsOf(rows), options);
}

Table Table::create(std::initializer_list<Column> columns, std::initializer_list<Row> rows,
                    const TableOptions& options) {
  // The list is viewed as a span, so both overloads share one structure builder.
  return create(std::span<const Column>(columns.begin(), columns.size()), rows, options);
}

Table Table::adopt(std::span<const Column> columns, const Value& rows,
                   const TableOptions& options) {
  // The rows arrive as a ready Value and are passed through without rowsOf.
  return open(structureOf(columns), rows, options);
}

Value Table::self() const {
  return Value(server_);
}

// ---- Structure ----

uint32_t Table::fieldCount() const {
  // This is read directly, without run, so no failure can be delivered from here.
  return server_->nFieldCount;
}

// A field that does not exist leaves nothing to go on with: it is thrown
// whatever handler is installed.
Field Table::field(uint32_t number) const {
  // The structure is fetched afresh on each call. Numbers are 1-based: field 1 is element 0. Both
  // 0 and numbers beyond the field count are thrown directly, so onError_ is never consulted.
  const Value structure = server_->DbStruct();
  if (number < 1 || number > structure.asArray().size()) {
    throw Error(
        host::Error::fromCode(host::GenCode::Argument, "no field " + std::to_string(number)));
  }
  const host::ArrayData& row = structure.asArray()[number - 1].asArray();
  // The field's type is the first character of the structure's type text.
  return Field(number, std::string(row[0].asString()), row[1].asString()[0], row[2].asLong(),
               row[3].asLong());
}

Field Table::field(std::string_view name) const {
  // A failure inside FieldPos goes through run's policy. An answer of 0 is taken as no such field
  // and always thrown.
  const uint32_t number = run<uint32_t>([&] { return server_->FieldPos(Value(name)); });
  if (number == 0) {
    throw Error(host::Error::fromCode(host::GenCode::Argument, "no field " + std::string(name)));
  }
  return field(number);
}

std::string Table::caption(const Field& field) const {
  const Value caption = fieldInfo(fields::number(fields::FieldInfoKind::Caption), field.number());
  // Any answer that is not a string gives an empty caption.
  return caption.isString() ? std::string(caption.asString()) : std::string();
}

Value Table::fieldInfo(int32_t kind, uint32_t number) const {
  return run<Value>([&] {
    Value answer;
    return server_->FieldInfo(Value(kind), Value::fromInteger(number), answer);
  });
}

// ---- Position ----

uint32_t Table::recNo() const {
  return static_cast<uint32_t>(server_->RecNo().asInteger());
}

uint32_t Table::lastRec() const {
  return static_cast<uint32_t>(server_->LastRec());
}

bool Table::bof() const {
  return server_->Bof();
}

bool Table::eof() const {
  return server_->Eof();
}

bool Table::found() const {
  Value answer;
  // True only when Info's own result is a LOGIC and the answer it filled in holds true.
  return server_->Info(Value(29), answer).isLogic() && answer.asLogic();
}

// ---- Moves ----

bool Table::goTop() {
  return run<bool>([&] { return server_->GoTop(); });
}

bool Table::goBottom() {
  return run<bool>([&] { return server_->GoBottom(); });
}

bool Table::goTo(uint32_t recNo) {
  return run<bool>([&] { return server_->GoTo(Value::fromInteger(recNo)); });
}

bool Table::skip(int32_t count) {
  return run<bool>([&] { return server_->Skip(Value(count)); });
}

bool Table::seek(const Value& key, const SeekOptions& options) {
  // An unset soft option reaches the server as NIL rather than as a LOGIC.
  const Value soft = options.soft ? Value(*options.soft) : Value();
  return run<bool>([&] { return server_->Seek(key, soft, Value(options.last)); });
}

// ---- Fields ----

Value Table::read(const Field& field) const {
  return run<Value>([&] { return server_->FIELDGET(Value::fromInteger(field.number())); });
}

void Table::set(const Field& field, const Value& value) {
  // The result of FIELDPUT is discarded; only a failure matters, and run delivers it.
  run<Value>([&] { return server_->FIELDPUT(Value::fromInteger(field.number()), value); });
}

void Table::set(const Field& field, int64_t value) {
  set(field, Value::fromInteger(value));
}

// Builds a DataType error that names the field, the value's type text and the requested reading.
// It is delivered by onError_: thrown when no handler is installed, otherwise handed to the
// handler, after which the call returns normally.
void Table::reportMismatch(const Field& field, const Value& value, std::string_view as) const {
  api::deliver(
      host::Error::fromCode(host::GenCode::DataType, "field " + field.name() + " holds " +
                                                         std::string(host::ValTypeText(value)) +
                                                         ", read as " + std::string(as)),
      onError_);
}

}  // namespace qv
