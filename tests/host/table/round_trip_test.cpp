// Every driver writes every field type, with ANSI on and off; the table
// layer and dbfread, a reader nobody here wrote, read the same values back.
#include <gtest/gtest.h>

#include <sstream>

#include "host/table/byte_order.h"
#include "host/value/settings.h"
#include "sample_table.h"
#include "table_test_support.h"
#include "table_values.h"

namespace qvtest {
namespace {

struct DriverCase {
  const char* driver;
  bool ansi;
  uint8_t version;   // with memo fields
  uint8_t language;  // 0x03 code page 1252, 0x01 code page 437
  const char* memoFile;
};

// _DBFCDX, with ANSI off, must give the same version byte and memo file as DBFCDX.
const DriverCase kDriverCases[] = {
    {"DBFNTX", true, 0x83, 0x03, "t.dbt"}, {"DBFNTX", false, 0x83, 0x01, "t.dbt"},
    {"DBFCDX", true, 0xF5, 0x03, "t.fpt"}, {"_DBFCDX", false, 0xF5, 0x01, "t.fpt"},
    {"DBFMDX", true, 0x8B, 0x03, "t.dbt"}, {"DBFMDX", false, 0x8B, 0x01, "t.dbt"},
};

class RoundTrip : public TableTest, public testing::WithParamInterface<DriverCase> {
 protected:
  void SetUp() override {
    // The ANSI setting at write time picks the language byte: on gives 0x03, off gives 0x01.
    host::SetAnsi(GetParam().ansi);
    writeSample(path, GetParam().driver);
  }

  const std::string path = dir.file("t.dbf");
};

TEST_P(RoundTrip, HeaderStatesVersionLanguageCountAndEnd) {
  const std::string bytes = readFile(path);
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  EXPECT_EQ(b[0], GetParam().version);
  EXPECT_EQ(b[29], GetParam().language);
  // Bytes 4 to 7, low first, hold the record count: the three sample records, the deleted one
  // included.
  EXPECT_EQ(host::table::getLe32(b + 4), 3u);
  const uint32_t headerLength = host::table::getLe16(b + 8);
  const uint32_t recordLength = host::table::getLe16(b + 10);
  EXPECT_EQ(headerLength, 32u + 32u * kSampleFields.size() + 1);
  // One flag byte plus the six field lengths gives 57. The header is 32 + 6 * 32 + 1 = 225, so
  // with the closing 0x1A the file is 225 + 3 * 57 + 1 = 397 bytes.
  EXPECT_EQ(recordLength, 1u + 20 + 10 + 7 + 8 + 1 + 10);
  EXPECT_EQ(bytes.size(), headerLength + 3 * recordLength + 1);
  EXPECT_EQ(b[bytes.size() - 1], 0x1A);
  EXPECT_TRUE(std::filesystem::exists(dir.file(GetParam().memoFile)));
}

TEST_P(RoundTrip, LayerReadsEveryValueBack) {
  // The file's language byte decides the conversion, whatever the setting now.
  host::SetAnsi(!GetParam().ansi);
  ASSERT_TRUE(host::DBUseArea(path, {}, {.readOnly = true}));
  const std::vector<SampleRecord> records = sampleRecords();
  ASSERT_EQ(host::LastRec(), records.size());
  for (uint32_t r = 1; r <= records.size(); ++r) {
    ASSERT_TRUE(host::DBGoTo(r));
    EXPECT_EQ(host::Deleted(), records[r - 1].deleted) << "record " << r;
    for (uint32_t f = 1; f <= kSampleFields.size(); ++f) {
      EXPECT_TRUE(sameValue(host::DBFieldGet(f), records[r - 1].values[f - 1]))
          << "record " << r << " field " << kSampleFields[f - 1].name;
    }
  }
}

TEST_P(RoundTrip, DbfreadReadsEveryValueBack) {
  QV_REQUIRE_PYTHON();
  // The expected dbfread output lists the undeleted records first, then the deleted one. Each line
  // is a space or '*', then every field's oracleForm text after a |.
  std::ostringstream want;
  for (const bool deleted : {false, true}) {
    for (const SampleRecord& r : sampleRecords()) {
      if (r.deleted != deleted) continue;
      want << (deleted ? '*' : ' ');
      for (size_t f = 0; f < r.values.size(); ++f) {
        want << '|' << oracleForm(r.values[f], kSampleFields[f].type);
      }
      want << '\n';
    }
  }
  EXPECT_EQ(runPython(dir, kDbfreadRows, {path}), want.str());
}

INSTANTIATE_TEST_SUITE_P(Drivers, RoundTrip, testing::ValuesIn(kDriverCases),
                         [](const testing::TestParamInfo<DriverCase>& info) {
                           std::string name = info.param.driver;
                           // The leading underscore becomes Base, giving names such as
                           // BaseDBFCDX_Oem beside DBFCDX_Ansi.
                           if (name[0] == '_') name = "Base" + name.substr(1);
                           return name + (info.param.ansi ? "_Ansi" : "_Oem");
                         });

}  // namespace
}  // namespace qvtest
