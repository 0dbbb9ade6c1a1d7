// Loading a table file through the typed API: the server's loader, its
// failures thrown as qv::Error.
#include "qv/table_file.h"

#include "host/value/raise.h"
#include "server/api/error_capture.h"
#include "server/files/load_table_file.h"

namespace qv {

LoadedTable loadTableFile(std::string_view path, const TableOptions& options) {
  api::ErrorCapture capture;
  try {
    files::LoadedTable loaded = files::LoadTableFile(
        path,
        {.dataFormat = static_cast<uint32_t>(options.dataFormat), .readOnly = options.readOnly});
    return {Table(std::move(loaded.table)), std::move(loaded.deletedRecords),
            std::move(loaded.warnings)};
  } catch (const host::RaisedError& raised) {
    throw Error(raised.error());
  }
}

}  // namespace qv
