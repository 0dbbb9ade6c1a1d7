// Shared by the table-layer tests and the loader's: a temporary folder per
// test, the fixture that closes every work area and restores the settings,
// and running the independent readers (python3 with dbfread and dbf).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/table/table_layer.h"
#include "host/table/work_areas.h"
#include "support/settings_fixture.h"

namespace qvtest {

// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_table_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Closes every work area (selecting area 1) and restores the default
// driver after each test.
class TableTest : public HostTest {
 protected:
  void TearDown() override {
    host::DBCloseAll();
    host::DBRDDInfo(savedDriver_);
    HostTest::TearDown();
  }

  TempDir dir;

 private:
  std::string savedDriver_ = host::DBRDDInfo();
};

// Two fields and no memo: the smallest table most tests need.
inline const std::vector<host::TableField> kSmallFields = {{"ID", 'N', 5, 0}, {"NAME", 'C', 8, 0}};

// Creates `path` with kSmallFields and records ID 1..count, NAME "n<ID>",
// those in `deleted` marked.
inline void writeSmall(const std::string& path, uint32_t count,
                       const std::vector<uint32_t>& deleted = {}) {
  ASSERT_TRUE(host::DBCreate(path, kSmallFields)) << host::DBLastError().description;
  ASSERT_TRUE(host::DBUseArea(path)) << host::DBLastError().description;
  for (uint32_t id = 1; id <= count; ++id) {
    ASSERT_TRUE(host::DBAppend());
    ASSERT_TRUE(host::DBFieldPut(1, host::Usual(static_cast<int32_t>(id))));
    std::string name = "n";
    ASSERT_TRUE(host::DBFieldPut(2, host::Usual(name.append(std::to_string(id)))));
    if (std::find(deleted.begin(), deleted.end(), id) != deleted.end()) {
      ASSERT_TRUE(host::DBDelete());
    }
  }
  ASSERT_TRUE(host::DBCloseArea()) << host::DBLastError().description;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The Debian python3 that the setup script installs dbfread and dbf for.
inline constexpr const char* kPython = "/usr/bin/python3";

inline bool havePython() {
  return ::access(kPython, X_OK) == 0;
}

// Runs `script` with python3 and the arguments; returns what it printed.
// Fails the test when it exits with an error.
inline std::string runPython(const TempDir& dir, const std::string& script,
                             const std::vector<std::string>& args) {
  const std::string scriptPath = dir.file("oracle.py");
  writeFile(scriptPath, script);
  std::string command = std::string(kPython) + " -W ignore '" + scriptPath + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>&1";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return output;
  }
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << command << "\n" << output;
  return output;
}

#define QV_REQUIRE_PYTHON() \
  if (!qvtest::havePython()) GTEST_SKIP() << "python3 is not installed"

}  // namespace qvtest
