/*
 * Reads a whole table into memory. It opens the file read-only and shared, copies the field
 * layouts and the open's warnings, then reads records in runs and decodes each into one row array.
 * Deleted records are still kept as rows, and their numbers are also listed in deleted. One
 * FieldIo serves every record, with only its record number changed before decoding.
 */
#include "host/table/table_file_reader.h"

#include <algorithm>

#include "host/table/dbf_table.h"
#include "host/value/settings.h"

namespace host {

namespace {

// Records read from the file in one go.
constexpr size_t kRunBytes = size_t{4} << 20;

}  // namespace

TableFileContents ReadTableFile(std::string_view path) {
  using table::DbfTable;
  const auto file = DbfTable::open(table::tableFilePath(path),
                                   {.readOnly = true, .exclusive = false, .ansi = SetAnsi()});
  const table::DbfLayout& layout = file->layout();
  TableFileContents contents;
  for (const table::FieldLayout& f : layout.fields) contents.fields.push_back(f);
  contents.warnings = file->warnings();

  const uint32_t count = file->recordCount();
  const size_t length = layout.recordLength;
  // A run holds at most 4 MiB of records but at least one record. With 100-byte records in a
  // 10-record table, the run is 10; an empty table gives a run of 1, and the loop below never
  // runs.
  const auto run =
      static_cast<uint32_t>(std::max<size_t>(1, std::min<size_t>(kRunBytes / length, count)));
  std::vector<uint8_t> buffer(size_t{run} * length);
  contents.rows = ArrayData::make();
  contents.rows->reserve(count);
  table::FieldIo io = file->fieldIo(0);
  const size_t fieldCount = layout.fields.size();
  for (uint32_t first = 1; first <= count; first += run) {
    // The last run may be short: 25 records in runs of 10 are read as 10, 10, then 5.
    const uint32_t n = std::min(run, count - first + 1);
    file->readRecords(first, n, buffer.data());
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* record = buffer.data() + size_t{i} * length;
      // Record numbers start at 1, and io.record names the record in decode's messages.
      io.record = first + i;
      if (record[0] == table::kDeletedRecord) contents.deleted.push_back(io.record);
      ArrayRef row = ArrayData::make(fieldCount);
      for (size_t k = 0; k < fieldCount; ++k) {
        const table::FieldLayout& f = layout.fields[k];
        (*row)[k] = f.kind->decode(record + f.offset, f, io);
      }
      contents.rows->push_back(Usual(std::move(row)));
    }
  }
  return contents;
}

}  // namespace host
