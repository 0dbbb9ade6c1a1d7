/*
 * Keeps every work area in one process-wide WorkAreas, whose slot n - 1 owns the area numbered n
 * and is null while n is unused. The seam's free functions select, find and describe areas through
 * that instance. A refused selection is recorded as the table layer's last error under the name
 * DBSETSELECT.
 */
#include "host/table/work_areas.h"

#include <algorithm>
#include <cassert>

#include "host/table/table_error.h"
#include "host/value/ascii.h"

namespace host {

namespace table {

namespace {

bool sameAlias(std::string_view a, std::string_view b) noexcept {
  // Aliases compare by ASCII upper case, so "Cust" and "CUST" name the same area; strings of
  // different lengths never match.
  return std::ranges::equal(a, b,
                            [](char x, char y) { return toAsciiUpper(x) == toAsciiUpper(y); });
}

}  // namespace

WorkAreas& WorkAreas::instance() noexcept {
  static WorkAreas areas;
  return areas;
}

bool WorkAreas::select(uint32_t number) noexcept {
  // lowestUnused can return areas_.size() + 1, one past every slot; with all 65535 areas in use
  // that is 65536, which the range check refuses.
  if (number == 0) number = lowestUnused();
  if (number < 1 || number > kMaxWorkAreas) return false;
  current_ = number;
  return true;
}

WorkArea* WorkAreas::area(uint32_t number) const noexcept {
  if (number == 0) number = current_;
  // A selected but unused number beyond the vector's end is not indexed and gives null.
  return number <= areas_.size() ? areas_[number - 1].get() : nullptr;
}

uint32_t WorkAreas::lowestUnused() const noexcept {
  const auto free = std::ranges::find_if(areas_, [](const auto& a) { return !a; });
  // Example: with areas 1 and 3 in use, slot 2 is null, giving 2; with 1 and 2 in use and no empty
  // slot it gives 3.
  return static_cast<uint32_t>(free - areas_.begin()) + 1;
}

uint32_t WorkAreas::findAlias(std::string_view alias) const noexcept {
  for (size_t i = 0; i < areas_.size(); ++i) {
    if (areas_[i] && sameAlias(areas_[i]->alias(), alias)) return static_cast<uint32_t>(i) + 1;
  }
  return 0;
}

void WorkAreas::install(uint32_t number, std::unique_ptr<WorkArea> area) {
  assert(number >= 1 && number <= kMaxWorkAreas && !this->area(number));
  if (areas_.size() < number) areas_.resize(number);
  areas_[number - 1] = std::move(area);
}

std::unique_ptr<WorkArea> WorkAreas::remove(uint32_t number) noexcept {
  if (number < 1 || number > areas_.size()) return nullptr;
  std::unique_ptr<WorkArea> area = std::move(areas_[number - 1]);
  while (!areas_.empty() && !areas_.back()) areas_.pop_back();
  return area;
}

std::vector<uint32_t> WorkAreas::inUse() const {
  std::vector<uint32_t> numbers;
  for (size_t i = 0; i < areas_.size(); ++i) {
    if (areas_[i]) numbers.push_back(static_cast<uint32_t>(i) + 1);
  }
  return numbers;
}

}  // namespace table

namespace {

using table::WorkAreas;

void refuseArea(uint32_t area) {
  table::recordFailure("DBSETSELECT",
                       *Error::make(GenCode::Argument, "no work area " + std::to_string(area) +
                                                           "; work areas are numbered 1 to " +
                                                           std::to_string(kMaxWorkAreas)),
                       {});
}

}  // namespace

uint32_t DBGetSelect() noexcept {
  return WorkAreas::instance().current();
}

uint32_t DBSetSelect(uint32_t area) {
  if (!WorkAreas::instance().select(area)) {
    refuseArea(area);
    return 0;
  }
  return DBGetSelect();
}

std::optional<uint32_t> DBSelect(uint32_t area) {
  const uint32_t previous = DBGetSelect();
  if (DBSetSelect(area) == 0) return std::nullopt;
  // The previous number is read before selecting; a refused selection returns nullopt and the
  // current area stays as it was.
  return previous;
}

uint32_t Select(std::string_view alias) noexcept {
  return WorkAreas::instance().findAlias(alias);
}

std::string Alias(uint32_t area) {
  const table::WorkArea* a = WorkAreas::instance().area(area);
  return a ? a->alias() : std::string();
}

std::string RDDName(uint32_t area) {
  const table::WorkArea* a = WorkAreas::instance().area(area);
  return a ? std::string(a->driver().name) : std::string();
}

bool Used(uint32_t area) noexcept {
  return WorkAreas::instance().area(area) != nullptr;
}

}  // namespace host
