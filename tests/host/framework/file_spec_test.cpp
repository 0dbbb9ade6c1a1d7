#include "host/framework/file_spec.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/object/class_info.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::raisedCode;
using FileSpecTest = qvtest::HostTest;

std::string part(const Usual& spec, const char* name) {
  return std::string(IVarGet(spec, Symbol(name)).asString());
}

TEST_F(FileSpecTest, APathSplitsIntoPartsThatJoinBackToIt) {
  struct Case {
    const char *full, *drive, *path, *name, *extension;
  } cases[] = {
      {"C:\\DATA\\CUSTOMER.DBF", "C:", "\\DATA\\", "CUSTOMER", ".DBF"},
      {"/tmp/out/copy.dbf", "", "/tmp/out/", "copy", ".dbf"},
      {"copy.dbf", "", "", "copy", ".dbf"},
      {"archive.tar.gz", "", "", "archive.tar", ".gz"},
      {"/home/u/.profile", "", "/home/u/", ".profile", ""},
      {"dir.v2/readme", "", "dir.v2/", "readme", ""},
      {"file.", "", "", "file", "."},
      {"a/..", "", "a/", "..", ""},
      {"d:name", "d:", "", "name", ""},
      {"/tmp/", "", "/tmp/", "", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    Ref<FileSpec> spec = FileSpec::make(c.full);
    EXPECT_EQ(spec->Drive(), c.drive) << c.full;
    EXPECT_EQ(spec->Path(), c.path) << c.full;
    EXPECT_EQ(spec->FileName(), c.name) << c.full;
    EXPECT_EQ(spec->Extension(), c.extension) << c.full;
    EXPECT_EQ(spec->FullPath(), c.full);
  }
  // Blanks around the text are not part of the path.
  EXPECT_EQ(FileSpec::make("  a.dbf ")->FullPath(), "a.dbf");
}

TEST_F(FileSpecTest, PartsAreReachableByNameAndAssignable) {
  std::vector<Usual> args{Usual("C:\\DATA\\CUSTOMER.DBF")};
  Usual spec = CreateInstance(Symbol("FileSpec"), args);
  EXPECT_EQ(part(spec, "FullPath"), "C:\\DATA\\CUSTOMER.DBF");
  struct Step {
    const char* part;
    const char* value;
    const char* fullPath;
  } steps[] = {
      {"Extension", "ntx", "C:\\DATA\\CUSTOMER.ntx"},
      {"FileName", "orders", "C:\\DATA\\orders.ntx"},
      {"Path", "\\ARCHIVE", "C:\\ARCHIVE\\orders.ntx"},
      {"Drive", "d", "d:\\ARCHIVE\\orders.ntx"},
      {"Drive", "", "\\ARCHIVE\\orders.ntx"},
      {"Path", "/srv/data", "/srv/data/orders.ntx"},
      {"Extension", "", "/srv/data/orders"},
      {"FullPath", "x/y.dbf", "x/y.dbf"},
  };
  for (const Step& s : steps) {
    IVarPut(spec, Symbol(s.part), Usual(s.value));
    EXPECT_EQ(part(spec, "FullPath"), s.fullPath) << s.part << " := " << s.value;
  }
  EXPECT_EQ(part(spec, "FileName"), "y");
}

TEST_F(FileSpecTest, PartsThatCannotHoldAValueAreRefused) {
  Usual spec(FileSpec::make("/data/a.dbf"));
  struct Case {
    const char* part;
    Usual value;
  } cases[] = {
      {"Drive", Usual("CD")},        {"Drive", Usual("1:")}, {"FileName", Usual("x/y")},
      {"Extension", Usual(".a\\b")}, {"FullPath", Usual(3)}, {"Path", Usual()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(raisedCode([&] { IVarPut(spec, Symbol(c.part), c.value); }), 1u) << c.part;
  }
  EXPECT_EQ(part(spec, "FullPath"), "/data/a.dbf");
  std::vector<Usual> number{Usual(1)};
  EXPECT_EQ(raisedCode([&] { CreateInstance(Symbol("FileSpec"), number); }), 1u);
  EXPECT_EQ(part(CreateInstance(Symbol("FileSpec")), "FullPath"), "");
}

}  // namespace
