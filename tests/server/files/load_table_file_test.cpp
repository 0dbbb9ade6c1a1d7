// Loading a table file into a qvMemTable: every flavour the table layer
// writes, its values in the host's kinds, deletion marks, warnings and
// errors, through the server's loader and the typed API.
#include <gtest/gtest.h>

#include "../../host/table/sample_table.h"
#include "../../host/table/table_test_support.h"
#include "../../host/table/table_values.h"
#include "host/value/array_data.h"
#include "host/value/settings.h"
#include "qv/table_file.h"
#include "server/files/load_table_file.h"
#include "support/raised.h"

namespace qvtest {
namespace {

using host::Usual;

// The fixture is parameterised over the driver flavour that the sample file is written with. Every
// instance loads the same sample from a path inside the fixture's directory.
class LoadTableFile : public TableTest, public testing::WithParamInterface<const char*> {
 protected:
  const std::string path = dir.file("t.dbf");
};

TEST_P(LoadTableFile, StructureRowsAndDeletionMarks) {
  host::SetAnsi(false);  // text stored in code page 437 comes back as it went in
  writeSample(path, GetParam());
  // LoadTableFile returns the loaded table together with the list of deleted records and any
  // warnings.
  const qv::files::LoadedTable loaded = qv::files::LoadTableFile(path);
  qv::qvMemTable& t = *loaded.table;
  const Usual structure = t.DbStruct();
  // Each structure row must match its sample field: the type as a one-character string, and the
  // length and decimals as longs.
  ASSERT_EQ(structure.asArray().size(), kSampleFields.size());
  for (size_t i = 0; i < kSampleFields.size(); ++i) {
    const host::ArrayData& row = structure.asArray()[i].asArray();
    EXPECT_EQ(row[0].asString(), kSampleFields[i].name);
    EXPECT_EQ(row[1].asString(), std::string(1, kSampleFields[i].type));
    EXPECT_EQ(row[2].asLong(), static_cast<int32_t>(kSampleFields[i].length));
    EXPECT_EQ(row[3].asLong(), static_cast<int32_t>(kSampleFields[i].decimals));
  }
  const std::vector<SampleRecord> records = sampleRecords();
  ASSERT_EQ(t.LastRec(), static_cast<int32_t>(records.size()));
  // The rows themselves hold the values in the kinds the file gave.
  const host::ArrayData& data = t.Data().asArray();
  // The data array is indexed by record and then by field, and sameValue compares each value with
  // the sample in the kind the file gave.
  for (size_t r = 0; r < records.size(); ++r) {
    for (size_t f = 0; f < kSampleFields.size(); ++f) {
      EXPECT_TRUE(sameValue(data[r].asArray()[f], records[r].values[f]))
          << "record " << r + 1 << " field " << kSampleFields[f].name;
    }
  }
  // Record 2 is the sample's only deleted record. The loader lists it, and the per-record walk
  // confirms that Deleted() agrees for each record.
  EXPECT_EQ(loaded.deletedRecords, std::vector<uint32_t>{2});
  EXPECT_TRUE(loaded.warnings.empty());
  for (int32_t rec = 1; rec <= t.LastRec(); ++rec) {
    t.GoTo(Usual(rec));
    EXPECT_EQ(t.Deleted(), rec == 2) << "record " << rec;
  }
  t.GoTop();
  // A field read by name after GoTop returns record 1's NOTES value, which is field index 5 of the
  // sample.
  EXPECT_TRUE(sameValue(t.FIELDGET(Usual("NOTES")), records[0].values[5]));
}

// The same test runs once for each of the three flavours.
INSTANTIATE_TEST_SUITE_P(Drivers, LoadTableFile, testing::Values("DBFNTX", "DBFCDX", "DBFMDX"));

class LoadTableFileErrors : public TableTest {};

TEST_F(LoadTableFileErrors, AnUnreadableFileRaisesTheLayersError) {
  const std::string missing = dir.file("missing.dbf");
  // A missing file raises an Open error whose description contains the path.
  const host::Ref<host::Error> e = raisedBy([&] { qv::files::LoadTableFile(missing); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GenCode, host::number(host::GenCode::Open));
  EXPECT_NE(e->Description.find(missing), std::string::npos);
}

TEST_F(LoadTableFileErrors, AStructureTheServerRefusesIsRaised) {
  const std::string twice = dir.file("twice.dbf");
  writeSmall(twice, 1);
  std::string bytes = readFile(twice);
  // The overwrite leaves two fields with the same name, which the server's structure check
  // refuses. LoadTableFile raises an Argument error, and the typed loader throws qv::Error.
  bytes.replace(32, 4, "NAME");  // both fields named NAME
  writeFile(twice, bytes);
  EXPECT_EQ(raisedCode([&] { qv::files::LoadTableFile(twice); }),
            host::number(host::GenCode::Argument));
  EXPECT_THROW(qv::loadTableFile(twice), qv::Error);
}

TEST_F(LoadTableFileErrors, WarningsAndAnEmptyTable) {
  const std::string empty = dir.file("empty.dbf");
  // A file with no records still yields a table in use, with LastRec 0.
  writeSmall(empty, 0);
  const qv::files::LoadedTable none = qv::files::LoadTableFile(empty);
  EXPECT_TRUE(none.table->Used());
  EXPECT_EQ(none.table->LastRec(), 0);

  const std::string counted = dir.file("counted.dbf");
  writeSmall(counted, 3);
  std::string bytes = readFile(counted);
  // This raises the record count in the header to 9 while only 3 records follow. The loader keeps
  // the 3 it finds and adds one warning that quotes the header's count.
  bytes[4] = 9;
  writeFile(counted, bytes);
  const qv::files::LoadedTable three = qv::files::LoadTableFile(counted);
  EXPECT_EQ(three.table->LastRec(), 3);
  ASSERT_EQ(three.warnings.size(), 1u);
  EXPECT_NE(three.warnings[0].find("the header gives 9 records"), std::string::npos);
}

TEST_F(LoadTableFileErrors, TypedApiLoadsAndThrows) {
  writeSample(dir.file("t.dbf"), "DBFCDX");
  // The file is named without its .dbf extension and is still found. The readOnly option carries
  // through to the server, as the check further down confirms.
  qv::LoadedTable loaded = qv::loadTableFile(dir.file("t"), {.readOnly = true});
  qv::Table& t = loaded.table;
  EXPECT_EQ(t.fieldCount(), kSampleFields.size());
  t.goTop();
  EXPECT_EQ(t.get<std::string>(t.field("NAME")),
            "M\xFCller Stra\xDF"
            "e \xF1     ");
  EXPECT_EQ(t.get<double>(t.field("AMOUNT")), -1234.56);
  EXPECT_EQ(t.get<int64_t>(t.field("COUNT")), -42);
  EXPECT_EQ(t.get<qv::Date>(t.field("BORN")), qv::makeDate(1990, 4, 12));
  EXPECT_TRUE(t.get<bool>(t.field("ACTIVE")));
  EXPECT_EQ(t.get<std::string>(t.field("NOTES")), longMemo());
  EXPECT_EQ(loaded.deletedRecords, std::vector<uint32_t>{2});
  // Read-only, and still marked as the file marks it.
  EXPECT_TRUE(t.server().ReadOnly());
  t.goTo(2);
  EXPECT_TRUE(t.deleted());
  // A missing file through the typed API surfaces as a thrown qv::Error that carries the Open
  // code.
  try {
    qv::loadTableFile(dir.file("missing.dbf"));
    ADD_FAILURE() << "no error";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.genCode(), host::number(host::GenCode::Open));
  }
}

}  // namespace
}  // namespace qvtest
