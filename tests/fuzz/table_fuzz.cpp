// libFuzzer harness for the table-file reader.
//
// Each input is a table file and a memo file: its first two bytes (LE) give
// the table file's length, the table file follows, the rest is the memo
// file, written beside the table as both .dbt and .fpt so that every
// flavour finds it. The table is read whole by the bulk reader and, through
// a work area, every field of every record; each must succeed or fail with
// a host error. Anything else (a crash, a sanitizer report, another
// exception, a hang, an allocation beyond -malloc_limit_mb) is a finding.
//
// Build: the target `fuzzers` (see expr_fuzz.cpp); the binary is
// build/release/tests/fuzz/fuzzers-build/table_fuzz.
// Seed inputs (a table with memos and a deletion mark from each driver):
//   mkdir -p /tmp/table_corpus
//   QV_TABLE_FUZZ_SEEDS=/tmp/table_corpus <binary> -runs=0
// Run:
//   <binary> -max_len=4096 -max_total_time=600 -malloc_limit_mb=64 /tmp/table_corpus
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/table/table_file_reader.h"
#include "host/table/table_layer.h"
#include "host/value/raise.h"

namespace {

namespace fs = std::filesystem;

fs::path workFolder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("qv_table_fuzz_" + std::to_string(::getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

void writeBytes(const fs::path& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One input per driver: a table with every field type, memos over several
// blocks, a deleted record.
void writeSeeds(const fs::path& corpus) {
  const std::vector<host::TableField> fields = {{"NAME", 'C', 12, 0},
                                                {"AMOUNT", 'N', 9, 2},
                                                {"BORN", 'D', 8, 0},
                                                {"OK", 'L', 1, 0},
                                                {"NOTE", 'M', 10, 0}};
  for (const char* driver : {"DBFNTX", "DBFCDX", "DBFMDX"}) {
    const fs::path table = workFolder() / (std::string(driver) + ".dbf");
    host::DBCreate(table.string(), fields, {driver});
    host::DBUseArea(table.string(), {driver});
    for (int i = 0; i < 3; ++i) {
      host::DBAppend();
      host::DBFieldPut(1, host::Usual("row " + std::to_string(i)));
      host::DBFieldPut(2, host::Usual(-12.5 * i));
      host::DBFieldPut(4, host::Usual(i % 2 == 0));
      host::DBFieldPut(5, host::Usual(std::string(static_cast<size_t>(300 * i), 'm')));
    }
    host::DBDelete();
    host::DBCloseArea();
    const std::string dbf = readBytes(table);
    fs::path memo = table;
    memo.replace_extension(std::string(driver) == "DBFCDX" ? ".fpt" : ".dbt");
    std::string input{static_cast<char>(dbf.size() & 0xFF), static_cast<char>(dbf.size() >> 8)};
    input += dbf + readBytes(memo);
    std::ofstream(corpus / (std::string("seed_") + driver), std::ios::binary) << input;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* corpus = std::getenv("QV_TABLE_FUZZ_SEEDS")) writeSeeds(corpus);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t tableSize = std::min<size_t>(size - 2, data[0] | data[1] << 8);
  const fs::path table = workFolder() / "t.dbf";
  writeBytes(table, data + 2, tableSize);
  const uint8_t* memo = data + 2 + tableSize;
  const size_t memoSize = size - 2 - tableSize;
  writeBytes(workFolder() / "t.dbt", memo, memoSize);
  writeBytes(workFolder() / "t.fpt", memo, memoSize);
  try {
    host::ReadTableFile(table.string());
  } catch (const host::RaisedError&) {
    // A clear refusal is the expected outcome for most inputs.
  }
  if (host::DBUseArea(table.string(), {}, {.readOnly = true})) {
    for (bool moved = host::DBGoTop(); moved && !host::Eof(); moved = host::DBSkip(1)) {
      for (uint32_t f = 1; f <= host::FCount(); ++f) host::DBFieldGet(f);
    }
    host::DBCloseArea();
  }
  return 0;
}
