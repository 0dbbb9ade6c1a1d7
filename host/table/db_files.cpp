// The table layer's file operations: create, open, close, commit, drivers.
#include <algorithm>

#include "host/table/area_access.h"
#include "host/table/dbf_table.h"
#include "host/value/array_data.h"
#include "host/value/ascii.h"
#include "host/value/settings.h"

namespace host {

using table::DbfTable;
using table::WorkArea;
using table::WorkAreas;

namespace table {

// Area 0 is what the layer asks for when it means the current area; the message names the number
// DBGetSelect() reports.
WorkArea& currentArea() {
  WorkArea* area = WorkAreas::instance().area(0);
  if (!area) {
    raiseTableError(GenCode::NotInUse,
                    "work area " + std::to_string(DBGetSelect()) + " is not in use");
  }
  return *area;
}

// Every name in the list is looked up, so an unknown name anywhere raises code 30 even when an
// earlier one is a driver; the first name chosen wins, and an empty list gives the default driver.
const Driver& driverOf(const DriverList& drivers) {
  const Driver* chosen = nullptr;
  for (const std::string& name : drivers) {
    const Driver* d = findDriver(name);
    if (!d) raiseTableError(GenCode::Unsupported, "no table driver is named \"" + name + "\"");
    if (!chosen) chosen = d;
  }
  return chosen ? *chosen : defaultDriver();
}

// Only the first name counts here, whether or not it names a driver, so an error about a bad name
// is still reported under that name.
std::string_view reportedDriver(const DriverList& drivers) noexcept {
  return drivers.empty() ? defaultDriver().name : std::string_view(drivers.front());
}

}  // namespace table

namespace {

// Trims only spaces, not tabs, then upper-cases ASCII letters.
std::string upperTrimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string out(text);
  std::ranges::transform(out, out.begin(), toAsciiUpper);
  return out;
}

bool aliasCharacter(char c) noexcept {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '_';
}

// A base name "my-data" gives "MY_DATA", and "9A" gives "_9A", since an alias may not start with a
// digit; an empty base name gives "_".
std::string defaultAlias(std::string_view path) {
  std::string alias = upperTrimmed(table::tableBaseName(path));
  std::ranges::replace_if(
      alias, [](char c) { return !aliasCharacter(c); }, '_');
  if (alias.empty() || isAsciiDigit(alias[0])) alias = "_" + alias;
  return alias;
}

// Unlike defaultAlias, nothing is replaced: a given alias with any character but letters, digits
// and underscores is refused.
std::string checkedAlias(std::string_view given) {
  const std::string alias = upperTrimmed(given);
  if (alias.empty() || isAsciiDigit(alias[0]) || !std::ranges::all_of(alias, aliasCharacter)) {
    table::raiseTableError(GenCode::IllegalAlias,
                           "\"" + std::string(given) +
                               "\" is not an alias: letters, digits and underscores starting "
                               "with a letter or underscore");
  }
  return alias;
}

std::string requiredFileName(std::string_view file) {
  // An empty name and a name of spaces alone are both refused.
  if (file.find_first_not_of(' ') == std::string_view::npos) {
    table::raiseTableError(GenCode::Argument, "no file name given");
  }
  return table::tableFilePath(file);
}

// Writes and closes area `number`; it is out of use even when writing fails.
void closeArea(uint32_t number) {
  // Taking the area out of the table of areas before committing is what leaves it out of use when
  // commit raises; the unique_ptr then frees it either way.
  std::unique_ptr<WorkArea> area = WorkAreas::instance().remove(number);
  if (area) area->commit();
}

uint32_t structureWidth(const Usual& u, size_t row) {
  // A missing or NIL width or decimals counts as 0.
  if (u.isNil()) return 0;
  // A value that is not numeric becomes -1 so the range check below refuses it; a NaN fails that
  // check too.
  const double v = u.isNumeric() ? u.asDouble() : -1;
  if (!(v >= 0 && v <= UINT32_MAX)) {
    table::raiseTableError(GenCode::Argument, "row " + std::to_string(row) +
                                                  " of the structure has a width that is no "
                                                  "whole number");
  }
  // Rounds half up: 10.4 gives 10 and 10.5 gives 11.
  return static_cast<uint32_t>(v + 0.5);
}

std::vector<TableField> fieldsOf(const Usual& aStruct) {
  if (!aStruct.isArray()) {
    table::raiseTableError(GenCode::Argument, "the structure is not an array of rows");
  }
  std::vector<TableField> fields;
  for (const Usual& rowValue : aStruct.asArray()) {
    // Each row is either pushed or raises, so fields.size() + 1 is the 1-based number of the
    // current row.
    const size_t number = fields.size() + 1;
    const bool shaped = rowValue.isArray() && rowValue.asArray().size() >= 2 &&
                        rowValue.asArray()[0].isString() && rowValue.asArray()[1].isString() &&
                        !rowValue.asArray()[1].asString().empty();
    if (!shaped) {
      table::raiseTableError(GenCode::Argument, "row " + std::to_string(number) +
                                                    " of the structure is not {name, type, "
                                                    "length, decimals}");
    }
    const ArrayData& row = rowValue.asArray();
    const std::string type = upperTrimmed(row[1].asString());
    // A type of spaces alone trims to empty and becomes ' ', which newLayout later refuses as no
    // field type.
    fields.push_back({upperTrimmed(row[0].asString()), type.empty() ? ' ' : type[0],
                      structureWidth(row.size() > 2 ? row[2] : Usual(), number),
                      structureWidth(row.size() > 3 ? row[3] : Usual(), number)});
  }
  return fields;
}

}  // namespace

DriverList MakeDriverList(std::string_view driver, std::span<const std::string> more) {
  // An empty first name stands for the current default driver; every other name is trimmed and
  // upper-cased as given.
  DriverList list{driver.empty() ? std::string(table::defaultDriver().name) : upperTrimmed(driver)};
  for (const std::string& name : more) list.push_back(upperTrimmed(name));
  return list;
}

bool DBCreate(std::string_view file, std::span<const TableField> fields,
              const DriverList& drivers) {
  return table::guarded("DBCREATE", table::reportedDriver(drivers), false, [&] {
    const std::string path = requiredFileName(file);
    // The code page of a new file follows SetAnsi() at the moment of creation.
    const table::FileCodePage page =
        SetAnsi() ? table::FileCodePage::Ansi : table::FileCodePage::Oem;
    DbfTable::create(path, fields, table::driverOf(drivers), page);
    return true;
  });
}

bool DBCreate(std::string_view file, const Usual& aStruct, const DriverList& drivers) {
  std::vector<TableField> fields;
  // The structure is converted under its own guarded() call, so a malformed row is reported under
  // DBCREATE and returns false before any file is touched.
  const bool shaped = table::guarded("DBCREATE", table::reportedDriver(drivers), false, [&] {
    fields = fieldsOf(aStruct);
    return true;
  });
  return shaped && DBCreate(file, fields, drivers);
}

bool DBUseArea(std::string_view file, const DriverList& drivers, const UseOptions& options) {
  return table::guarded("DBUSEAREA", table::reportedDriver(drivers), false, [&] {
    // The steps run in this order so that a bad driver, file name, alias or area number raises
    // before the current area is closed.
    const table::Driver& driver = table::driverOf(drivers);
    const std::string path = requiredFileName(file);
    const std::string alias =
        options.alias.empty() ? defaultAlias(path) : checkedAlias(options.alias);
    WorkAreas& areas = WorkAreas::instance();
    // A new area takes the lowest unused number; otherwise the table is opened in the current
    // area, replacing whatever it held.
    const uint32_t number = options.newArea ? areas.lowestUnused() : areas.current();
    if (number > kMaxWorkAreas) {
      table::raiseTableError(GenCode::LimitExceeded, "every work area is in use");
    }
    // The alias may already belong to the very area being reused, since that area's table is
    // closed below.
    if (const uint32_t holder = areas.findAlias(alias); holder != 0 && holder != number) {
      table::raiseTableError(
          GenCode::AliasInUse,
          "the alias " + alias + " is in use in work area " + std::to_string(holder));
    }
    // From here on the previous table is closed, so if the open below raises, the area is left
    // empty.
    if (!options.newArea) closeArea(number);
    // When the caller does not say, SetExclusive() decides: TRUE opens exclusively, FALSE shared.
    const bool shared = options.shared.value_or(!SetExclusive());
    auto opened = DbfTable::open(
        path, {.readOnly = options.readOnly, .exclusive = !shared, .ansi = SetAnsi()});
    areas.install(number, std::make_unique<WorkArea>(alias, driver, std::move(opened)));
    areas.select(number);
    return true;
  });
}

bool DBCloseArea() {
  return table::onCurrentArea("DBCLOSEAREA", false, [](WorkArea&) {
    // onCurrentArea has already checked that the current area is in use, so closing DBGetSelect()
    // closes that same table.
    closeArea(DBGetSelect());
    return true;
  });
}

void DBCloseAll() {
  // Each area is selected first because DBCloseArea works only on the current area; selection then
  // returns to area 1.
  for (uint32_t number : WorkAreas::instance().inUse()) {
    WorkAreas::instance().select(number);
    DBCloseArea();
  }
  WorkAreas::instance().select(1);
}

bool DBCommit() {
  return table::onCurrentArea("DBCOMMIT", false, [](WorkArea& area) {
    area.commit();
    return true;
  });
}

std::vector<std::string> DBOpenWarnings() {
  // The warnings the table gathered when it was opened, such as the record-count notes from
  // countRecords.
  return table::onCurrentArea("DBOPENWARNINGS", std::vector<std::string>(),
                              [](WorkArea& area) { return area.table().warnings(); });
}

std::string DBRDDInfo() {
  return std::string(table::defaultDriver().name);
}

std::string DBRDDInfo(std::string_view driver) {
  // Checks the name through driverOf, so an unknown name raises code 30 and the answer is "" with
  // the default left as it was; otherwise the new default is set and the old name returned.
  return table::guarded("DBRDDINFO", driver, std::string(), [&] {
    const DriverList list{std::string(driver)};
    const table::Driver& chosen = table::driverOf(list);
    std::string previous = DBRDDInfo();
    table::setDefaultDriver(chosen);
    return previous;
  });
}

}  // namespace host
