// Work areas: the numbered places where table files are open, one of them
// current — and the seam through which data servers name and select them.
//
// Areas are numbered from 1 to kMaxWorkAreas. Area 1 is current at start.
// Any area in range may be selected, in use or not (as in the xBase
// family: operations on an unused area then fail with code 35); selecting
// area 0 selects the lowest unused one. An area in use has an alias, unique
// among the areas in use (compared without regard to case), and the driver
// it was opened with.
//
// The seam, by area number (0 meaning the current area where it is a
// parameter):
//   DBGetSelect()         the current area
//   DBSetSelect(n)        select n; the area now current, 0 when n is out
//                         of range (nothing changes)
//   DBSelect(n)           select n; the area current before, nullopt (the
//                         protocol's FALSE) when n is out of range
//   Select(alias)         the area using that alias, 0 when none; the
//                         current area stays as it is
//   Alias(n), RDDName(n)  the alias and driver name of an area in use, ""
//                         for an area not in use
//   Used(n)               whether a table is open in the area
// A refused selection is also the table layer's last error (code 1).
//
// Threading: the areas belong to the host's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/table/work_area.h"

namespace host {

inline constexpr uint32_t kMaxWorkAreas = 65535;

uint32_t DBGetSelect() noexcept;
uint32_t DBSetSelect(uint32_t area);
std::optional<uint32_t> DBSelect(uint32_t area);
uint32_t Select(std::string_view alias) noexcept;
std::string Alias(uint32_t area = 0);
std::string RDDName(uint32_t area = 0);
bool Used(uint32_t area = 0) noexcept;

namespace table {

// The areas' state: the open areas by number and the current one.
// Invariants: current_ is in 1..kMaxWorkAreas; no two areas in use share an
// alias; areas_[n - 1], when set, is the area numbered n.
class WorkAreas {
 public:
  static WorkAreas& instance() noexcept;

  uint32_t current() const noexcept { return current_; }
  // Makes `area` current (0: the lowest unused); false when out of range.
  bool select(uint32_t area) noexcept;
  // The area in use with this number (0: the current one), or null.
  WorkArea* area(uint32_t number) const noexcept;
  uint32_t lowestUnused() const noexcept;
  // The number of the area in use with `alias` (any case), 0 when none.
  uint32_t findAlias(std::string_view alias) const noexcept;
  // Puts `area` in use as number `number`. REQUIRES: that number is unused.
  void install(uint32_t number, std::unique_ptr<WorkArea> area);
  // Takes the area numbered `number` out of use.
  std::unique_ptr<WorkArea> remove(uint32_t number) noexcept;
  // The numbers of the areas in use, ascending.
  std::vector<uint32_t> inUse() const;

 private:
  std::vector<std::unique_ptr<WorkArea>> areas_;
  uint32_t current_ = 1;
};

}  // namespace table
}  // namespace host
