// The bytes the drivers write: headers, descriptors, records and memo files
// byte for byte, and the structures refused before anything is written.
#include <gtest/gtest.h>

#include "host/value/array_data.h"
#include "host/value/dates.h"
#include "table_test_support.h"

namespace qvtest {
namespace {

using host::GenCode;
using host::TableField;
using host::Usual;
using namespace std::string_literals;

// Builds n NUL bytes, used for the reserved and padding runs of the expected files.
std::string zeros(size_t n) {
  return std::string(n, '\0');
}

// Two bytes, low byte first: le16(97) gives 0x61 and then 0x00.
std::string le16(uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Builds one 32-byte field descriptor: the name padded with NULs to 11 bytes, the type byte, the
// offset as four bytes low first, then the length, the decimals and 14 zeros (11 + 1 + 4 + 1 + 1 +
// 14 = 32). The name must be at most 11 characters.
std::string descriptor(const std::string& name, char type, uint32_t offset, uint8_t length,
                       uint8_t decimals) {
  std::string d = name;
  d.append(11 - name.size(), '\0').push_back(type);
  for (int i = 0; i < 4; ++i) d += static_cast<char>(offset >> (8 * i));
  return d + static_cast<char>(length) + static_cast<char>(decimals) + zeros(14);
}

// The header's three date bytes are the year less 1900, the month and the day. They are taken from
// today's date, so the comparison holds whatever day the test runs.
std::string todayBytes() {
  const host::CivilDate t = host::civilFromDayNumber(host::todayDate().day);
  return {static_cast<char>(t.year - 1900), static_cast<char>(t.month), static_cast<char>(t.day)};
}

class FileLayout : public TableTest {
 protected:
  // Writes {12, "Ann"} and {-3, "Bob"}, the second deleted, through `driver`.
  std::string writeTwo(const std::string& driver) {
    const std::string path = dir.file(driver + ".dbf");
    EXPECT_TRUE(host::DBCreate(path, kSmallFields, {driver}));
    EXPECT_TRUE(host::DBUseArea(path, {driver}));
    host::DBAppend();
    host::DBFieldPut(1, Usual(12));
    host::DBFieldPut(2, Usual("Ann"));
    host::DBAppend();
    host::DBFieldPut(1, Usual(-3));
    host::DBFieldPut(2, Usual("Bob"));
    host::DBDelete();
    EXPECT_TRUE(host::DBCloseArea());
    return readFile(path);
  }
};

TEST_F(FileLayout, DbaseThreeTableByteForByte) {
  // The header is version 0x03, today's date, the count 2 in four bytes, the header length 97 = 32
  // + 2 * 32 + 1, the record length 14 = 1 flag + 5 + 8, 17 zeros, 0x03 at byte 29 and two zeros.
  // After it come descriptors with offset 0, the 0x0D terminator and records, each with a space or
  // '*' flag, numbers right-aligned and text space-padded, and a final 0x1A.
  const std::string want = "\x03"s + todayBytes() + "\x02"s + zeros(3) + le16(97) + le16(14) +
                           zeros(17) + "\x03"s + zeros(2) + descriptor("ID", 'N', 0, 5, 0) +
                           descriptor("NAME", 'C', 0, 8, 0) + "\x0D"s + "    12Ann     "s +
                           "*   -3Bob     "s + "\x1A"s;
  EXPECT_EQ(writeTwo("DBFNTX"), want);
}

TEST_F(FileLayout, FoxProDescriptorsGiveEachFieldsOffset) {
  const std::string bytes = writeTwo("DBFCDX");
  // The two descriptors are the 64 bytes after the 32-byte header. Here offsets count from the
  // record's start, so ID follows the one-byte flag at 1 and NAME sits at 1 + 5 = 6.
  EXPECT_EQ(bytes.substr(32, 64),
            descriptor("ID", 'N', 1, 5, 0) + descriptor("NAME", 'C', 6, 8, 0));
}

TEST_F(FileLayout, LongCharacterFieldsClipperStyleOnlyInDbaseThree) {
  const std::vector<TableField> wide = {{"TEXT", 'C', 300, 0}};
  const std::string ntx = dir.file("ntx.dbf");
  ASSERT_TRUE(host::DBCreate(ntx, wide, {"DBFNTX"}));
  // The length byte is 16 bytes into the first descriptor. 300 = 0x012C is split into 0x2C there
  // and 0x01 in the decimals byte after it.
  EXPECT_EQ(readFile(ntx).substr(32 + 16, 2), "\x2C\x01");
  ASSERT_TRUE(host::DBUseArea(ntx));
  // Reading back gives length 300 with 0 decimals, not the two raw bytes.
  EXPECT_EQ(host::DBStruct(), wide);
  const std::string cdx = dir.file("cdx.dbf");
  EXPECT_FALSE(host::DBCreate(cdx, wide, {"DBFCDX"}));
  EXPECT_EQ(host::DBLastError().genCode, GenCode::Argument);
  EXPECT_FALSE(std::filesystem::exists(cdx));
}

// For DBFNTX, the 512-byte header's first four bytes, low first, hold the next free block 2. Block
// 1 holds abc, two 0x1A end bytes and zeros to 512 (3 + 2 + 507).
TEST_F(FileLayout, MemoFilesByteForByte) {
  // For DBFCDX, the header holds the next free block 9 and the block size 64, both high byte
  // first. The first memo lands in block 8 = 512 / 64, and its block is a four-byte 1, the length
  // 3, abc and 53 zeros.
  const struct {
    const char* driver;
    const char* memoFile;
    std::string pointer;
    // For DBFMDX, the header holds the next free block 2 low first, DBFMDX from byte 8 and the
    // block size 512 at byte 20. Block 1 starts FF FF 08 00, then the length 11 = 3 + those 8
    // bytes, low first, then abc.
    std::string memo;
  } cases[] = {
      {"DBFNTX", "DBFNTX.dbt", "         1",
       "\x02"s + zeros(15) + "\x03"s + zeros(495) + "abc\x1A\x1A"s + zeros(507)},
      {"DBFCDX", "DBFCDX.fpt", "         8",
       zeros(3) + "\x09"s + zeros(2) + "\x00\x40"s + zeros(504) + zeros(3) + "\x01"s + zeros(3) +
           "\x03"s + "abc"s + zeros(53)},
      {"DBFMDX", "DBFMDX.dbt", "         1",
       "\x02"s + zeros(7) + "DBFMDX"s + zeros(6) + le16(512) + zeros(490) +
           "\xFF\xFF\x08\x00\x0B"s + zeros(3) + "abc"s + zeros(501)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    const std::string path = dir.file(std::string(c.driver) + ".dbf");
    ASSERT_TRUE(host::DBCreate(path, std::vector<TableField>{{"NOTE", 'M', 10, 0}}, {c.driver}));
    ASSERT_TRUE(host::DBUseArea(path, {c.driver}, {.newArea = false}));
    ASSERT_TRUE(host::DBAppend());
    ASSERT_TRUE(host::DBFieldPut(1, Usual("abc")));
    ASSERT_TRUE(host::DBCloseArea());
    // The 32 header bytes, one 32-byte descriptor, the 0x0D terminator and the deletion flag put
    // the right-aligned block number at byte 66.
    EXPECT_EQ(readFile(path).substr(32 + 32 + 1 + 1, 10), c.pointer);
    EXPECT_EQ(readFile(dir.file(c.memoFile)), c.memo);
  }
}

TEST_F(FileLayout, RefusedStructuresWriteNothing) {
  std::vector<TableField> many;
  // 300 fields of 255 bytes make a record of 1 + 76500 bytes, more than the header's two-byte
  // record length can state.
  for (int i = 0; i < 300; ++i) many.push_back({"F"s.append(std::to_string(i)), 'C', 255, 0});
  const struct {
    const char* name;
    std::vector<TableField> fields;
    const char* says;
  } cases[] = {
      {"no field", {}, "a table needs a field"},
      {"name with a digit first", {{"1X", 'C', 1, 0}}, "field 1: the name \"1X\""},
      {"name too long", {{"ELEVENCHARS", 'C', 1, 0}}, "field 1: the name \"ELEVENCHARS\""},
      {"name twice", {{"a", 'C', 1, 0}, {"A", 'N', 1, 0}}, "field 2: the name A is taken"},
      {"unknown type", {{"X", 'X', 1, 0}}, "field 1: the type \"X\" is not C, N, D, L or M"},
      {"float not created", {{"X", 'F', 5, 0}}, "the type \"F\""},
      {"number too long", {{"X", 'N', 21, 0}}, "X (N): length 21 is not 1 to 20"},
      {"decimals do not fit", {{"X", 'N', 5, 4}}, "X (N): 4 decimals do not fit length 5"},
      {"text of length 0", {{"X", 'C', 0, 0}}, "X (C): length 0 is not 1 to 65535"},
      {"records too long", many, "more than a record can hold"},
  };
  // One path serves every case; that works only because each refusal leaves no file behind.
  const std::string path = dir.file("refused.dbf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(host::DBCreate(path, c.fields));
    EXPECT_EQ(host::DBLastError().genCode, GenCode::Argument);
    EXPECT_NE(host::DBLastError().description.find(c.says), std::string::npos)
        << host::DBLastError().description;
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(FileLayout, StructureAsHostRows) {
  using host::ArrayData;
  const std::string path = dir.file("rows.dbf");
  // Each row is a name, a type and an optional length. The lowercase name and type come back
  // upper-cased, the D field gets length 8 unasked, and decimals default to 0.
  const Usual rows(ArrayData::of({Usual(ArrayData::of({Usual("id"), Usual("n"), Usual(5)})),
                                  Usual(ArrayData::of({Usual("born"), Usual("D")}))}));
  ASSERT_TRUE(host::DBCreate(path, rows));
  ASSERT_TRUE(host::DBUseArea(path));
  EXPECT_EQ(host::DBStruct(), (std::vector<TableField>{{"ID", 'N', 5, 0}, {"BORN", 'D', 8, 0}}));
  // The refused inputs are a number in place of the array, a row that is not an array, and a row
  // whose type is a number.
  for (const Usual& bad : {Usual(3), Usual(ArrayData::of({Usual("x")})),
                           Usual(ArrayData::of({Usual(ArrayData::of({Usual("x"), Usual(1)}))}))}) {
    EXPECT_FALSE(host::DBCreate(dir.file("bad.dbf"), bad));
    EXPECT_EQ(host::DBLastError().genCode, GenCode::Argument);
  }
}

}  // namespace
}  // namespace qvtest
