// Damaged files: each gives a clear error naming the file and the problem,
// through a work area and through the bulk reader alike, and never reads
// past what the file holds. A record count the file's size contradicts is
// no error: what the file holds is read, and a warning says so.
#include <gtest/gtest.h>

#include <functional>

#include "host/table/byte_order.h"
#include "host/table/table_file_reader.h"
#include "sample_table.h"
#include "support/raised.h"
#include "table_test_support.h"

namespace qvtest {
namespace {

using host::GenCode;
using Patch = std::function<void(std::string& bytes)>;

// The small table: header 97 bytes (two descriptors), records of 14 bytes
// (flag, ID N 5, NAME C 8). The sample table: header 225 bytes, records of
// 57 bytes whose memo pointer is at offset 47.
constexpr size_t kSmallHeader = 97;
// One flag byte, then ID with 5 bytes and NAME with 8 bytes: 1 + 5 + 8 = 14.
constexpr size_t kSmallRecord = 14;
// The first record's memo pointer lies 47 bytes into the record that follows the 225-byte header.
constexpr size_t kFirstMemoPointer = 225 + 47;

// Each Patch edits the whole file's bytes in memory before they are written back.
Patch setByte(size_t offset, uint8_t value) {
  return [=](std::string& b) { b[offset] = static_cast<char>(value); };
}

// Writes a little-endian 16-bit value, the form of the header and record lengths at offsets 8 and
// 10.
Patch setLe16(size_t offset, uint16_t value) {
  return
      [=](std::string& b) { host::table::putLe16(reinterpret_cast<uint8_t*>(&b[offset]), value); };
}

// Overwrites text.size() bytes starting at offset, which is how a 10-character memo pointer is
// replaced.
Patch setText(size_t offset, std::string text) {
  return [=](std::string& b) { b.replace(offset, text.size(), text); };
}

Patch truncateTo(size_t size) {
  return [=](std::string& b) { b.resize(size); };
}

// Each Damage is one parameter of DamagedFiles. Its code and its says text are checked against
// both the work area and the bulk reader.
struct Damage {
  const char* name;
  const char* driver;  // "" : the small table, else the sample table written by it
  Patch table;         // applied to the table file
  Patch memo;          // applied to the memo file (null: left alone)
  GenCode code;
  const char* says;  // part of the description
};

// Field descriptors start at byte 32 and take 32 bytes each. The type sits at +11 and the length
// at +16, so 32 + 16 is the length of ID, and 32 + 3 * 32 + 16 is the length of the fourth field,
// BORN. Byte 0 holds the version.
const Damage kDamages[] = {
    {"TruncatedHeader", "", truncateTo(20), nullptr, GenCode::Corruption,
     "the header is truncated: the file holds 20 bytes"},
    {"HeaderLongerThanFile", "", setLe16(8, 0xFFFF), nullptr, GenCode::Corruption,
     "it states 65535 bytes"},
    {"ImpossibleHeaderLength", "", setLe16(8, 40), nullptr, GenCode::Corruption,
     "impossible header length 40"},
    {"ImpossibleRecordLength", "", setLe16(10, 1), nullptr, GenCode::Corruption,
     "impossible record length 1"},
    {"FieldsLongerThanRecord", "", setLe16(10, 9), nullptr, GenCode::Corruption,
     "the fields need more than the record length of 9 bytes"},
    {"DescriptorsPastHeader", "",
     [](std::string& b) {
       // Byte 96 holds the end mark. Once it is replaced, a third descriptor would span bytes 96
       // to 127, but the header is stretched only to 113 bytes.
       b[kSmallHeader - 1] = 'X';  // no end mark: a third descriptor starts there
       host::table::putLe16(reinterpret_cast<uint8_t*>(&b[8]), kSmallHeader + 16);
     },
     nullptr, GenCode::Corruption, "field descriptor 3 runs past the end of the header"},
    {"FieldOfLengthZero", "", setByte(32 + 16, 0), nullptr, GenCode::Corruption,
     "field ID (N) has length 0"},
    {"FieldWithoutName", "", setByte(32, 0), nullptr, GenCode::Corruption, "field 1 has no name"},
    {"DateOfWrongWidth", "DBFNTX", setByte(32 + 3 * 32 + 16, 6), nullptr, GenCode::Corruption,
     "field BORN (D) must be 8 bytes, not 6"},
    {"UnknownFieldType", "", setByte(32 + 11, 'Q'), nullptr, GenCode::Unsupported,
     "field ID has the type 0x51"},
    {"NotATable", "", setByte(0, 0x04), nullptr, GenCode::Corruption,
     "not a dBASE table (version byte 0x04)"},
    {"MemoPointerNotANumber", "DBFNTX", setText(kFirstMemoPointer, "  12ab    "), nullptr,
     GenCode::Corruption, "record 1, field NOTES (M 10) holds no memo block number"},
    {"DbtMemoPastTheEnd", "DBFNTX", setText(kFirstMemoPointer, "        99"), nullptr,
     GenCode::Corruption, "memo block 99 lies past the end of the memo file"},
    {"FptMemoPastTheEnd", "DBFCDX", setText(kFirstMemoPointer, "      9999"), nullptr,
     GenCode::Corruption, "memo block 9999 lies past the end of the memo file"},
    {"FptMemoInTheHeader", "DBFCDX", setText(kFirstMemoPointer, "         3"), nullptr,
     GenCode::Corruption, "memo block 3 lies in the memo file's header"},
    {"FptMemoLengthPastTheEnd", "DBFCDX", nullptr,
     [](std::string& b) {
       // The FPT block at 512 gets a big-endian length at +4 that runs far past the end of the
       // file.
       host::table::putBe32(reinterpret_cast<uint8_t*>(&b[512 + 4]), 0x7FFFFFF0);
     },
     GenCode::Corruption, "runs past the end of the memo file"},
    {"FptBlockSizeZero", "DBFCDX", nullptr, setLe16(6, 0), GenCode::Corruption,
     "the memo file's block size is 0"},
    {"Dbt4MemoWithoutSignature", "DBFMDX", nullptr, setByte(512, 0), GenCode::Corruption,
     "memo block 1 does not start a dBASE IV memo"},
    {"Dbt4MemoLengthPastTheEnd", "DBFMDX", nullptr,
     [](std::string& b) {
       // The dBASE IV block at 512 gets a little-endian length at +4 that runs far past the end of
       // the file.
       host::table::putLe32(reinterpret_cast<uint8_t*>(&b[512 + 4]), 0xFFFFFFF0);
     },
     GenCode::Corruption, "runs past the end of the memo file"},
};

class DamagedFiles : public TableTest, public testing::WithParamInterface<Damage> {
 protected:
  // An empty driver writes the small table with 3 records. Any other driver writes the sample
  // table. The memo is t.fpt for DBFCDX and t.dbt otherwise. A null Patch leaves its file
  // untouched, so the small table never needs a memo file.
  void SetUp() override {
    const Damage& d = GetParam();
    const std::string driver = d.driver;
    if (driver.empty()) {
      writeSmall(path, 3);
    } else {
      writeSample(path, driver);
    }
    memoPath = dir.file(driver == "DBFCDX" ? "t.fpt" : "t.dbt");
    patch(path, d.table);
    patch(memoPath, d.memo);
  }

  // Reads the whole file, applies the edit, and writes it back. A null Patch does nothing.
  static void patch(const std::string& file, const Patch& p) {
    if (!p) return;
    std::string bytes = readFile(file);
    p(bytes);
    writeFile(file, bytes);
  }

  const std::string path = dir.file("t.dbf");
  std::string memoPath;
};

// Opens the table in an area and reads every field of every record until
// something fails.
bool readThroughAnArea(const std::string& path) {
  // Returns false at the first failure: the open, a move, or a field that reads NIL.
  if (!host::DBUseArea(path, {}, {.readOnly = true})) return false;
  bool moved = host::DBGoTop();
  for (; moved && !host::Eof(); moved = host::DBSkip(1)) {
    for (uint32_t f = 1; f <= host::FCount(); ++f) {
      if (host::DBFieldGet(f).isNil()) return false;
    }
  }
  // False when the last skip failed, true when every record was read.
  return moved;
}

// The description starts with the path of the damaged file, where the "t." prefix covers both the
// table and the memo. It also contains the case's says text.
TEST_P(DamagedFiles, AreaReportsTheFileAndTheProblem) {
  ASSERT_FALSE(readThroughAnArea(path));
  const host::TableError& e = host::DBLastError();
  EXPECT_EQ(e.genCode, GetParam().code);
  EXPECT_EQ(e.description.find(dir.file("t.")), 0u) << e.description;
  EXPECT_NE(e.description.find(GetParam().says), std::string::npos) << e.description;
}

TEST_P(DamagedFiles, BulkReaderRaisesTheSameError) {
  // The bulk reader raises an Error instead of returning a status, so the code is compared as a
  // number.
  const host::Ref<host::Error> e = raisedBy([&] { host::ReadTableFile(path); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GenCode, host::number(GetParam().code));
  EXPECT_NE(e->Description.find(GetParam().says), std::string::npos) << e->Description;
}

// Each instance is named after its case, for example Files/DamagedFiles.NotATable/...
INSTANTIATE_TEST_SUITE_P(Files, DamagedFiles, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                           return std::string(info.param.name);
                         });

class RecordCounts : public TableTest {
 protected:
  void SetUp() override { writeSmall(path, 3); }

  void patch(const Patch& p) {
    std::string bytes = readFile(path);
    p(bytes);
    writeFile(path, bytes);
  }

  const std::string path = dir.file("t.dbf");
};

// The table is rewritten for each case so patches never accumulate. A stated count of 10 or 1 over
// 3 records still reads 3. The cut leaves 97 + 2 * 14 + 5 = 130 bytes, which is two whole records
// plus part of a third, so 2 are read. Trailing bytes leave the count at 3. Each open gives
// exactly one warning, and the last record's ID equals the count read.
TEST_F(RecordCounts, WhatTheFileHoldsIsReadAndAWarningSaysSo) {
  const struct {
    const char* name;
    Patch patch;
    uint32_t records;
    const char* says;
  } cases[] = {
      {"count too high", setByte(4, 10), 3, "the header gives 10 records, the file holds 3"},
      {"count too low", setByte(4, 1), 3, "the header gives 1 record, the file holds 3"},
      {"cut in a record", [](std::string& b) { b.resize(kSmallHeader + 2 * kSmallRecord + 5); }, 2,
       "the header gives 3 records, the file holds 2"},
      {"bytes after the end mark", [](std::string& b) { b.append(100, 'x'); }, 3,
       "the 100 bytes after it were ignored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeSmall(path, 3);
    patch(c.patch);
    ASSERT_TRUE(host::DBUseArea(path, {}, {.readOnly = true}));
    EXPECT_EQ(host::LastRec(), c.records);
    ASSERT_EQ(host::DBOpenWarnings().size(), 1u);
    EXPECT_NE(host::DBOpenWarnings()[0].find(c.says), std::string::npos)
        << host::DBOpenWarnings()[0];
    host::DBGoBottom();
    EXPECT_EQ(host::DBFieldGet(1).asLong(), static_cast<int32_t>(c.records));
    // The area's warnings are copied before closing, so the bulk reader's list can be compared
    // with them.
    const std::vector<std::string> warnings = host::DBOpenWarnings();
    host::DBCloseArea();
    const host::TableFileContents contents = host::ReadTableFile(path);
    EXPECT_EQ(contents.rows->size(), c.records);
    EXPECT_EQ(contents.warnings, warnings);
  }
}

// The header claims 10 records over 3. After one append, the count written is 4, and reopening
// gives no warning.
TEST_F(RecordCounts, TheFirstWriteSetsTheCountRight) {
  patch(setByte(4, 10));
  ASSERT_TRUE(host::DBUseArea(path));
  ASSERT_TRUE(host::DBAppend());
  ASSERT_TRUE(host::DBCloseArea());
  ASSERT_TRUE(host::DBUseArea(path));
  EXPECT_EQ(host::LastRec(), 4u);
  EXPECT_TRUE(host::DBOpenWarnings().empty());
}

// Removing the .dbt of a DBFNTX table makes the open fail with Open and OS code 2, and the
// description names the missing memo file.
TEST_F(RecordCounts, AMissingMemoFileIsAnOpenError) {
  writeSample(path, "DBFNTX");
  std::filesystem::remove(dir.file("t.dbt"));
  EXPECT_FALSE(host::DBUseArea(path));
  EXPECT_EQ(host::DBLastError().genCode, GenCode::Open);
  EXPECT_EQ(host::DBLastError().osCode, 2u);
  EXPECT_NE(host::DBLastError().description.find("t.dbt is missing"), std::string::npos);
}

}  // namespace
}  // namespace qvtest
