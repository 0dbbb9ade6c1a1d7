// The typed table's deleting, recalling, packing and zapping, its filter
// and its counts.
#include "qv/table.h"
#include "server/api/table_run.h"
#include "server/qv_mem_table.h"

namespace qv {

namespace {

Value textOrNil(std::string_view text) {
  return text.empty() ? Value() : Value(text);
}

// A condition as the protocol takes it: a block when one is given, else the
// text (NIL when empty).
Value condition(const Value& block, std::string_view text) {
  return block.isNil() ? textOrNil(text) : block;
}

// The scope argument: a count, the rest switch, or (nothing set) FALSE,
// which asks for every record from the top.
Value scopeArgument(const Scope& scope) {
  if (scope.next) return Value::fromInteger(*scope.next);
  return Value(scope.rest);
}

}  // namespace

bool Table::markDeleted() {
  return run<bool>([&] { return server_->DELETE(Value(), Value(), Value(), Value(true)); });
}

bool Table::erase() {
  return run<bool>([&] { return server_->DELETE(Value(), Value(), Value(), Value(false)); });
}

bool Table::recall() {
  return run<bool>([&] { return server_->Recall(Value(), Value(), Value()); });
}

bool Table::markDeleted(const Scope& scope) {
  return deleteScope(scope, true);
}

bool Table::erase(const Scope& scope) {
  return deleteScope(scope, false);
}

bool Table::deleteScope(const Scope& scope, bool markOnly) {
  return run<bool>([&] {
    return server_->DELETE(condition(scope.forBlock, scope.forCondition),
                           condition(scope.whileBlock, scope.whileCondition), scopeArgument(scope),
                           Value(markOnly));
  });
}

bool Table::recall(const Scope& scope) {
  return run<bool>([&] {
    return server_->Recall(condition(scope.forBlock, scope.forCondition),
                           condition(scope.whileBlock, scope.whileCondition), scopeArgument(scope));
  });
}

bool Table::recallAll() {
  return run<bool>([&] { return server_->RecallAll(); });
}

bool Table::deleted() const {
  return server_->Deleted();
}

bool Table::pack() {
  return run<bool>([&] { return server_->Pack(); });
}

void Table::zap() {
  run<bool>([&] { return server_->Zap(); });
}

void Table::setFilter(std::string_view condition) {
  run<bool>([&] { return server_->SetFilter(Value(condition), Value()); });
}

void Table::setFilter(const ConditionBlock& condition, std::string_view text) {
  run<bool>([&] { return server_->SetFilter(condition.block, textOrNil(text)); });
}

void Table::clearFilter() {
  run<bool>([&] { return server_->ClearFilter(); });
}

std::string Table::filter() const {
  return std::string(server_->Filter().asString());
}

uint32_t Table::count(const Scope& scope) {
  const Value forArg = condition(scope.forBlock, scope.forCondition);
  const Value whileArg = condition(scope.whileBlock, scope.whileCondition);
  // Nothing set: Count() without arguments, every record from the top.
  const Value scopeArg = scope.next || scope.rest ? scopeArgument(scope) : Value();
  return static_cast<uint32_t>(
      run<int32_t>([&] { return server_->Count(forArg, whileArg, scopeArg); }));
}

}  // namespace qv
