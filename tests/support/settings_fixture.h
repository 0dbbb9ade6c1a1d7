// A test fixture that puts every global setting back after each test.
#pragma once

#include <gtest/gtest.h>

#include "host/value/settings.h"

namespace qvtest {

class HostTest : public ::testing::Test {
 protected:
  void TearDown() override { host::settings() = saved_; }

 private:
  host::Settings saved_ = host::settings();
};

}  // namespace qvtest
