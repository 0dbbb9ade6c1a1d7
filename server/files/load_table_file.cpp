/*
 * Reads a table file through the host's table layer and builds a new qvMemTable from it. The
 * file's fields become a structure array and its rows become the data. The records the file marks
 * deleted are then marked in the server. Creation has to succeed before any mark is made, and
 * read-only is set only after the marks. The server is left at its top and returned together with
 * the deleted record numbers and the reader's warnings.
 */
#include "server/files/load_table_file.h"

#include "host/error/error.h"
#include "host/table/table_file_reader.h"
#include "host/value/array_data.h"
#include "host/value/raise.h"

namespace qv::files {

namespace {

using host::ArrayData;
using host::Usual;

Usual structureOf(const std::vector<host::TableField>& fields) {
  Usual structure(ArrayData::make());
  for (const host::TableField& f : fields) {
    const char type = f.type == 'F' ? 'N' : f.type;
    structure.asArray().push_back(Usual(ArrayData::of(
        {Usual(f.name), Usual(std::string_view(&type, 1)), Usual(static_cast<int32_t>(f.length)),
         Usual(static_cast<int32_t>(f.decimals))})));
  }
  return structure;
}

}  // namespace

LoadedTable LoadTableFile(std::string_view path, const LoadOptions& options) {
  host::TableFileContents contents = host::ReadTableFile(path);
  LoadedTable loaded;
  // Read-only comes after the deletion marks, which are writes.
  loaded.table =
      qvMemTable::create(structureOf(contents.fields), Usual(std::move(contents.rows)),
                         Usual(static_cast<int32_t>(options.dataFormat)), Usual(false));
  // A refusal the error block let pass still ends the load.
  if (!loaded.table->Used()) {
    // The error the server reported is raised when there is one; otherwise a generic failure
    // naming the path is raised.
    host::Ref<host::Error> refused(host::AsError(loaded.table->ErrInfo()));
    host::Raise(refused ? refused
                        : host::Error::make(host::GenCode::Failure,
                                            std::string(path) + ": the table refused the file"));
  }
  qvMemTable& table = *loaded.table;
  for (const uint32_t rec : contents.deleted) {
    // Any record that cannot be reached or marked raises the server's error and ends the load.
    if (!table.DBSGoTo(static_cast<int32_t>(rec)) || !table.DBDelete(true)) {
      host::Raise(host::Ref<host::Error>(host::AsError(table.ErrInfo())));
    }
  }
  // This runs after the marks, so the server stands on the first record that is shown.
  table.DBSGoTop();
  if (options.readOnly) table.ReadOnly(true);
  loaded.deletedRecords = std::move(contents.deleted);
  loaded.warnings = std::move(contents.warnings);
  return loaded;
}

}  // namespace qv::files
