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
  loaded.table =
      qvMemTable::create(structureOf(contents.fields), Usual(std::move(contents.rows)),
                         Usual(static_cast<int32_t>(options.dataFormat)), Usual(options.readOnly));
  // A refusal the error block let pass still ends the load.
  if (!loaded.table->Used()) {
    host::Ref<host::Error> refused(host::AsError(loaded.table->ErrInfo()));
    host::Raise(refused ? refused
                        : host::Error::make(host::GenCode::Failure,
                                            std::string(path) + ": the table refused the file"));
  }
  loaded.deletedRecords = std::move(contents.deleted);
  loaded.warnings = std::move(contents.warnings);
  return loaded;
}

}  // namespace qv::files
