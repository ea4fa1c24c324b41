// A private registry and local application data folder for each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "testing/process.h"

namespace qvhelper::testing {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string base = testing_support::MakeTempDir("settings");
    registry_dir_ = base + "/registry";
    data_dir_ = base + "/data";
    setenv("QV_REGISTRY_DIR", registry_dir_.c_str(), 1);
    setenv("XDG_DATA_HOME", data_dir_.c_str(), 1);
  }
  const std::string& registry_dir() const { return registry_dir_; }
  // The local application data folder.
  const std::string& data_dir() const { return data_dir_; }

 private:
  std::string registry_dir_, data_dir_;
};

}  // namespace qvhelper::testing
