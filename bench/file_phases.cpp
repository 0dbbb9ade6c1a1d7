// The table-file phases: copy_db writes the table as it stands to a new
// DBFNTX file through the host's table layer, load_table loads that file
// into a new server through the library's loader.
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/table/table_layer.h"
#include "host/value/array_data.h"
#include "phases.h"
#include "server/files/load_table_file.h"
#include "server/qv_mem_table.h"

namespace bench {

namespace {

using host::Usual;

// The folder the copy is written to (removed by load_table), and the rows
// copied into it.
std::filesystem::path& copyFolder() {
  static std::filesystem::path folder;
  return folder;
}

long& copiedRows() {
  static long rows = 0;
  return rows;
}

void require(bool ok, const char* step) {
  if (!ok) throw std::runtime_error(std::string(step) + ": " + host::DBLastError().description);
}

}  // namespace

void copyDb(Bench& b) {
  // The peak of the phases the peers run too: load_table below holds a
  // second table beside the first, which the peers never do.
  b.memory("before_files");
  qv::qvMemTable* source = &benchTable();
  source->SetOrder(Usual(0), Usual());
  std::string folder = (std::filesystem::temp_directory_path() / "qv_bench_XXXXXX").string();
  if (!::mkdtemp(folder.data())) throw std::runtime_error("cannot make a temporary folder");
  copyFolder() = folder;
  const std::string path = (copyFolder() / "people.dbf").string();
  const Usual fields[] = {Usual(1), Usual(2), Usual(3), Usual(4), Usual(5), Usual(6)};
  const Usual one(1);
  long rows = 0;
  b.measure("copy_db", source->LastRec(), [&] {
    require(host::DBCreate(path, source->DbStruct(), {"DBFNTX"}), "DBCreate");
    require(host::DBUseArea(path, {"DBFNTX"}, {.shared = false}), "DBUseArea");
    for (source->GoTop(); !source->Eof(); source->Skip(one)) {
      require(host::DBAppend(), "DBAppend");
      for (uint32_t f = 1; f <= 6; ++f) {
        require(host::DBFieldPut(f, source->FIELDGET(fields[f - 1])), "DBFieldPut");
      }
      if (source->Deleted()) require(host::DBDelete(), "DBDelete");
      ++rows;
    }
    require(host::DBCloseArea(), "DBCloseArea");
  });
  copiedRows() = rows;
  b.check("copy_db rows " + std::to_string(rows));
}

void loadTable(Bench& b) {
  const std::string path = (copyFolder() / "people.dbf").string();
  qv::files::LoadedTable loaded;
  b.measure("load_table", copiedRows(), [&] { loaded = qv::files::LoadTableFile(path); });
  long cents = 0;
  for (const Usual& row : loaded.table->Data().asArray()) {
    cents += std::lround(row.asArray()[3].asDouble() * 100);
  }
  b.check("load_table rows " + std::to_string(loaded.table->LastRec()) + " amount_cents " +
          std::to_string(cents));
  loaded.table->Close();
  std::filesystem::remove_all(copyFolder());
}

}  // namespace bench
