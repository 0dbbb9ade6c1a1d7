// Files other programs wrote, read by the table layer: python's dbf package
// writes dBASE III with memos, Clipper (a character field longer than 255
// bytes), FoxPro with memos and a table with no memo fields; a dBASE IV
// table with a float field and memos is laid out byte by byte from the
// format's description.
#include <gtest/gtest.h>

#include "host/value/dates.h"
#include "table_test_support.h"
#include "table_values.h"

namespace qvtest {
namespace {

using host::Usual;

// Run with the folder as its only argument, this writes four tables. db3.dbf is in code page 437
// with the second row deleted. clipper.dbf has a 300-wide NAME. foxpro.dbf has its first row
// deleted. plain.dbf has no memo field.
constexpr const char* kDbfPackageTables = R"(
import sys, datetime, dbf
folder = sys.argv[1]
def write(name, fields, kind, codepage, rows, deleted=()):
    t = dbf.Table(folder + "/" + name, fields, dbf_type=kind, codepage=codepage)
    t.open(dbf.READ_WRITE)
    for row in rows:
        t.append(row)
    for i in deleted:
        dbf.delete(t[i])
    t.close()
rows = [('M\u00fcller', -12.5, datetime.date(1999, 12, 31), True, 'long ' * 200),
        ('Zo\u00eb', 3.25, None, False, ''),
        ('plain', 0, datetime.date(2000, 1, 1), None, 'x')]
write('db3.dbf', 'NAME C(12); AMOUNT N(8,2); BORN D; OK L; NOTE M', 'db3', 'cp437', rows, [1])
write('clipper.dbf', 'NAME C(300); AMOUNT N(8,2); BORN D; OK L; NOTE M', 'clp', 'cp1252', rows)
write('foxpro.dbf', 'NAME C(12); AMOUNT N(8,2); BORN D; OK L; NOTE M', 'fp', 'cp1252', rows, [0])
write('plain.dbf', 'CODE N(5,0); LABEL C(8)', 'db3', 'cp1252', [(7, 'seven'), (-3, 'minus')])
)";

// dBASE IV: version 0x8B, code page 1252, fields NAME C 10, RATE F 12 4 and
// NOTE M; memo blocks of 512 bytes, each memo FF FF 08 00, its length with
// those 8 bytes, the text.
constexpr const char* kDbase4Table = R"(
import sys, struct
folder = sys.argv[1]
fields = [(b'NAME', b'C', 10, 0), (b'RATE', b'F', 12, 4), (b'NOTE', b'M', 10, 0)]
memos = ['caf\u00e9 au lait'.encode('cp1252'), b'z' * 700]
records = [(b' ', b'alpha', b'      1.2500', 2), (b'*', b'b\xe9ta', b'     -0.0625', 1)]
header = struct.pack('<B3BIHH17sB2s', 0x8B, 124, 1, 1, len(records), 32 + 32 * len(fields) + 1,
                     1 + sum(f[2] for f in fields), b'', 0x03, b'')
for name, kind, length, dec in fields:
    header += struct.pack('<11sc4sBB14s', name, kind, b'', length, dec, b'')
header += b'\r'
body = b''
for flag, name, rate, memo in records:
    pointer = (b'%10d' % memo) if memo else b' ' * 10
    body += flag + name.ljust(10) + rate + pointer
open(folder + '/dbase4.dbf', 'wb').write(header + body + b'\x1a')
dbt = bytearray(512)
struct.pack_into('<I', dbt, 0, 4)
struct.pack_into('<H', dbt, 20, 512)
dbt[8:14] = b'DBASE4'
for text in memos:
    block = struct.pack('<4sI', b'\xff\xff\x08\x00', len(text) + 8) + text
    dbt += block + bytes(-len(block) % 512)
open(folder + '/dbase4.dbt', 'wb').write(bytes(dbt))
)";

// values holds one expected value per field, in field order.
struct ForeignRecord {
  std::vector<Usual> values;
  bool deleted = false;
};

// file is the name within the test's folder; fields and records are what the layer should report
// for it.
struct ForeignTable {
  const char* file;
  std::vector<host::TableField> fields;
  std::vector<ForeignRecord> records;
};

// Pads s with spaces to the field width, which is how character fields read back. s must not be
// longer than width: text("plain", 8) gives "plain   ".
Usual text(std::string s, size_t width) {
  return Usual(s.append(width - s.size(), ' '));
}

Usual day(int y, int m, int d) {
  return Usual(host::Date{host::DayNumber(y, m, d)});
}

// The rows the dbf package wrote, as the layer reads them.
std::vector<ForeignRecord> packageRows(size_t nameWidth, int deleted) {
  // 200 copies of "long " make the script's 1000-byte memo.
  std::string longMemo;
  for (int i = 0; i < 200; ++i) longMemo += "long ";
  // The script's None date reads as the empty date, and its None logical reads as false. The
  // expected text bytes are code page 1252 even for the cp437 db3 file, so reads convert from the
  // file's own code page.
  std::vector<ForeignRecord> rows = {
      {{text("M\xFCller", nameWidth), Usual::fromFloat(-12.5, 8, 2), day(1999, 12, 31), Usual(true),
        Usual(longMemo)}},
      {{text("Zo\xEB", nameWidth), Usual::fromFloat(3.25, 8, 2), Usual(host::Date{}), Usual(false),
        Usual("")}},
      {{text("plain", nameWidth), Usual::fromFloat(0, 8, 2), day(2000, 1, 1), Usual(false),
        Usual("x")}},
  };
  // deleted is a zero-based row index, like the script's lists; -1 marks no row.
  if (deleted >= 0) rows[deleted].deleted = true;
  return rows;
}

std::vector<host::TableField> packageFields(uint32_t nameWidth) {
  return {{"NAME", 'C', nameWidth, 0},
          {"AMOUNT", 'N', 8, 2},
          {"BORN", 'D', 8, 0},
          {"OK", 'L', 1, 0},
          {"NOTE", 'M', 10, 0}};
}

// In dbase4.dbf the first record points at memo block 2 and the deleted second one at block 1.
// Block 0 is the header, the 20-byte café memo (12 + 8) fills block 1, and the 708-byte z memo
// fills blocks 2 and 3.
std::vector<ForeignTable> foreignTables() {
  return {
      {"db3.dbf", packageFields(12), packageRows(12, 1)},
      {"clipper.dbf", packageFields(300), packageRows(300, -1)},
      {"foxpro.dbf", packageFields(12), packageRows(12, 0)},
      {"plain.dbf",
       {{"CODE", 'N', 5, 0}, {"LABEL", 'C', 8, 0}},
       {{{Usual(7), text("seven", 8)}}, {{Usual(-3), text("minus", 8)}}}},
      {"dbase4.dbf",
       {{"NAME", 'C', 10, 0}, {"RATE", 'F', 12, 4}, {"NOTE", 'M', 10, 0}},
       {{{text("alpha", 10), Usual::fromFloat(1.25, 12, 4), Usual(std::string(700, 'z'))}},
        {{text("b\xE9ta", 10), Usual::fromFloat(-0.0625, 12, 4), Usual("caf\xE9 au lait")}, true}}},
  };
}

class ForeignFiles : public TableTest {
 protected:
  // Before every test both scripts write into the test's own folder; the test is skipped when
  // python3 is absent.
  void SetUp() override {
    QV_REQUIRE_PYTHON();
    runPython(dir, kDbfPackageTables, {dir.file("")});
    runPython(dir, kDbase4Table, {dir.file("")});
  }
};

TEST_F(ForeignFiles, LayerReadsStructureValuesAndDeletionMarks) {
  for (const ForeignTable& table : foreignTables()) {
    SCOPED_TRACE(table.file);
    // The same call, with no driver named, opens all five formats; read-only leaves the files as
    // the scripts wrote them.
    ASSERT_TRUE(host::DBUseArea(dir.file(table.file), {}, {.readOnly = true}))
        << host::DBLastError().description;
    EXPECT_EQ(host::DBStruct(), table.fields);
    EXPECT_TRUE(host::DBOpenWarnings().empty());
    ASSERT_EQ(host::LastRec(), table.records.size());
    // Record and field numbers are 1-based, while the expected vectors are 0-based.
    for (uint32_t r = 1; r <= table.records.size(); ++r) {
      ASSERT_TRUE(host::DBGoTo(r));
      EXPECT_EQ(host::Deleted(), table.records[r - 1].deleted) << "record " << r;
      for (uint32_t f = 1; f <= table.fields.size(); ++f) {
        EXPECT_TRUE(sameValue(host::DBFieldGet(f), table.records[r - 1].values[f - 1]))
            << "record " << r << " field " << f;
      }
    }
    host::DBCloseArea();
  }
}

TEST_F(ForeignFiles, TableWithoutMemoFieldsNeedsNoMemoFile) {
  // plain.dbf has no memo field, so no .dbt is written, and the open must not look for one.
  EXPECT_FALSE(std::filesystem::exists(dir.file("plain.dbt")));
  EXPECT_TRUE(host::DBUseArea(dir.file("plain.dbf")));
}

TEST_F(ForeignFiles, LayerAppendsToAFileItDidNotWrite) {
  // New memos go after the ones the file holds, whatever its header said.
  ASSERT_TRUE(host::DBUseArea(dir.file("foxpro.dbf")));
  ASSERT_TRUE(host::DBAppend());
  ASSERT_TRUE(host::DBFieldPut(1, Usual("added")));
  // The 300-byte memo in field 5 must be placed after the existing memos so that none of them is
  // overwritten.
  ASSERT_TRUE(host::DBFieldPut(5, Usual(std::string(300, 'n'))));
  ASSERT_TRUE(host::DBCloseArea());
  ASSERT_TRUE(host::DBUseArea(dir.file("foxpro.dbf")));
  ASSERT_EQ(host::LastRec(), 4u);
  const std::vector<ForeignRecord> before = packageRows(12, 0);
  // Memos of the three original records, the deleted first one included, read as before the
  // append.
  for (uint32_t r = 1; r <= 3; ++r) {
    host::DBGoTo(r);
    EXPECT_TRUE(sameValue(host::DBFieldGet(5), before[r - 1].values[4])) << "record " << r;
  }
  host::DBGoTo(4);
  EXPECT_TRUE(sameValue(host::DBFieldGet(5), Usual(std::string(300, 'n'))));
}

}  // namespace
}  // namespace qvtest
