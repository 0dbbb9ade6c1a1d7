/*
 * Tests that FileSpec splits a path into drive, path, file name and extension, and that joining
 * those parts gives back the trimmed input. Parts can be read and assigned by name through IVarGet
 * and IVarPut, and each assignment rebuilds FullPath. Values that a part cannot hold raise code 1
 * and leave the spec unchanged.
 */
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

// Reads one named part through the access protocol, the way script code would.
std::string part(const Usual& fileSpec, const char* name) {
  return std::string(IVarGet(fileSpec, Symbol(name)).asString());
}

// The extension starts at the last dot of the final component only. A dot inside a directory
// ("dir.v2/") is ignored, a leading dot (".profile") belongs to the name, ".." is a name, and a
// trailing dot yields the extension ".".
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
    Ref<FileSpec> fileSpec = FileSpec::make(c.full);
    EXPECT_EQ(fileSpec->Drive(), c.drive) << c.full;
    EXPECT_EQ(fileSpec->Path(), c.path) << c.full;
    EXPECT_EQ(fileSpec->FileName(), c.name) << c.full;
    EXPECT_EQ(fileSpec->Extension(), c.extension) << c.full;
    EXPECT_EQ(fileSpec->FullPath(), c.full);
  }
  // Blanks around the text are not part of the path.
  EXPECT_EQ(FileSpec::make("  a.dbf ")->FullPath(), "a.dbf");
}

// Assigned parts are normalized when joined: "ntx" gains its dot, "\\ARCHIVE" gains a trailing
// separator, and "d" gains its colon. An empty drive drops the drive, and assigning FullPath
// splits again, so FileName becomes "y".
TEST_F(FileSpecTest, PartsAreReachableByNameAndAssignable) {
  std::vector<Usual> args{Usual("C:\\DATA\\CUSTOMER.DBF")};
  Usual fileSpec = CreateInstance(Symbol("FileSpec"), args);
  EXPECT_EQ(part(fileSpec, "FullPath"), "C:\\DATA\\CUSTOMER.DBF");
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
    IVarPut(fileSpec, Symbol(s.part), Usual(s.value));
    EXPECT_EQ(part(fileSpec, "FullPath"), s.fullPath) << s.part << " := " << s.value;
  }
  EXPECT_EQ(part(fileSpec, "FileName"), "y");
}

// Each rejected assignment leaves FullPath at "/data/a.dbf". A numeric constructor argument is
// refused with code 1, while no argument at all gives an empty FullPath.
TEST_F(FileSpecTest, PartsThatCannotHoldAValueAreRefused) {
  Usual fileSpec(FileSpec::make("/data/a.dbf"));
  struct Case {
    const char* part;
    Usual value;
  } cases[] = {
      {"Drive", Usual("CD")},        {"Drive", Usual("1:")}, {"FileName", Usual("x/y")},
      {"Extension", Usual(".a\\b")}, {"FullPath", Usual(3)}, {"Path", Usual()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(raisedCode([&] { IVarPut(fileSpec, Symbol(c.part), c.value); }), 1u) << c.part;
  }
  EXPECT_EQ(part(fileSpec, "FullPath"), "/data/a.dbf");
  std::vector<Usual> number{Usual(1)};
  EXPECT_EQ(raisedCode([&] { CreateInstance(Symbol("FileSpec"), number); }), 1u);
  EXPECT_EQ(part(CreateInstance(Symbol("FileSpec")), "FullPath"), "");
}

}  // namespace
