// How the layer's operations reach the current area and the drivers a
// caller names (host/table/table_layer.h states the rules).
#pragma once

#include <string_view>

#include "host/table/drivers.h"
#include "host/table/table_error.h"
#include "host/table/table_layer.h"
#include "host/table/work_areas.h"

namespace host::table {

// The table open in the current area; raises code 35 when there is none.
WorkArea& currentArea();
// The driver a list chooses; raises code 30 for a name that is no driver.
const Driver& driverOf(const DriverList& drivers);
// The name errors of an operation given `drivers` are reported under.
std::string_view reportedDriver(const DriverList& drivers) noexcept;

// Runs `body` on the current area inside guarded(): the answer, or
// `fallback` with the last error set.
template <class R, class Body>
R onCurrentArea(std::string_view operation, R fallback, Body&& body) {
  const WorkArea* area = WorkAreas::instance().area(0);
  const std::string_view driver = area ? area->driver().name : std::string_view();
  return guarded(operation, driver, std::move(fallback), [&] { return body(currentArea()); });
}

}  // namespace host::table
