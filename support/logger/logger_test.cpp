#include "logger/logger.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <sstream>
#include <thread>

#include "qv/error_object.h"
#include "settings/preference_loader.h"
#include "settings/settings_testing.h"
#include "utilities/guid_generator.h"

namespace qvhelper {
namespace {

using testing::SettingsTest;

const std::string kStamp = R"(\d\d-\d\d-\d{4} - \d\d:\d\d:\d\d - )";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "the log does not end with CR LF";
  return out;
}

TEST_F(SettingsTest, LogsToErrorLogInTheLocalFolder) {
  Logger logger;
  EXPECT_EQ(logger.path(), data_dir() + "/Error.log");
  PreferenceLoader p;
  EXPECT_EQ(p.get_ErrorLogFileName(), data_dir() + "/Error.log");  // "Error.log" was stored

  logger.WriteLog("plain message");
  logger.WriteLog("");
  logger.WriteLog("two\r\nlines");
  qv::ObjectPtr error = qv::MakeErrorObject(qv::Error(26001, "Src", "Desc"));
  logger.LogError(error);
  const auto lines = Lines(testing_support::ReadFile(logger.path()));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(kStamp + "plain message"))) << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(kStamp))) << lines[1];
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(kStamp + "two"))) << lines[2];
  EXPECT_EQ(lines[3], "lines");
  EXPECT_TRUE(std::regex_match(
      lines[4], std::regex(kStamp + "Error.Source: Src; Error.Number: 26001; Error.Description: Desc")))
      << lines[4];

  // The date is today's, month first.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[16];
  std::strftime(today, sizeof today, "%m-%d-%Y", &local);
  EXPECT_EQ(lines[0].substr(0, 10), today);
}

TEST_F(SettingsTest, AStoredSubfolderIsUsedOnlyWhenItExists) {
  PreferenceLoader p;
  Registry r;
  r.put_ClassKey(HKEY_CURRENT_USER);
  r.put_SectionKey("Software\\Quorvel\\Default");
  r.put_ValueKey("ErrorLogFileName");
  r.put_ValueType(REG_SZ);
  r.put_Value(qv::Variant("Logs\\app.log"));
  Logger before;
  before.WriteLog("lost: no Logs folder");
  struct stat st;
  EXPECT_NE(stat((data_dir() + "/Logs").c_str(), &st), 0);
  ASSERT_EQ(mkdir((data_dir() + "/Logs").c_str(), 0700), 0);
  before.WriteLog("kept");
  EXPECT_EQ(Lines(testing_support::ReadFile(data_dir() + "/Logs/app.log")).size(), 1u);

  // The path is fixed at creation: later changes reach new loggers only.
  r.put_Value(qv::Variant("Other.log"));
  before.WriteLog("still the old file");
  EXPECT_EQ(Lines(testing_support::ReadFile(data_dir() + "/Logs/app.log")).size(), 2u);
  Logger after;
  EXPECT_EQ(after.path(), data_dir() + "/Other.log");
}

TEST_F(SettingsTest, LoggingNeverFails) {
  Logger logger;
  // The log file cannot be opened: the log path is a folder.
  ASSERT_EQ(mkdir(logger.path().c_str(), 0700), 0);
  logger.WriteLog("lost");
  qv::ObjectPtr error = qv::MakeErrorObject(qv::Error(1, "s", "d"));
  logger.LogError(error);

  // An object without the error's properties, and no object at all, write
  // nothing.
  ASSERT_EQ(rmdir(logger.path().c_str()), 0);
  qv::ObjectPtr not_an_error = std::make_shared<GuidGenerator>();
  logger.LogError(not_an_error);
  qv::ObjectPtr nothing;
  logger.LogError(nothing);
  struct stat st;
  EXPECT_NE(stat(logger.path().c_str(), &st), 0);

  // A damaged registry: the logger has no path and loses every line.
  const std::string damaged = testing_support::MakeTempDir("damaged");
  testing_support::WriteFile(damaged + "/hkcu.sqlite", std::string(4096, '!'));
  setenv("QV_REGISTRY_DIR", damaged.c_str(), 1);
  Logger without_path;
  EXPECT_EQ(without_path.path(), "");
  without_path.WriteLog("lost");
}

TEST_F(SettingsTest, ConcurrentWritersNeverMixInsideALine) {
  constexpr int kWriters = 4, kLines = 200;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([w] {
      Logger logger;  // each its own, as separate components would be
      const std::string body(2000, static_cast<char>('a' + w));
      for (int i = 0; i < kLines; ++i) logger.WriteLog(body);
    });
  for (auto& t : writers) t.join();
  const auto lines = Lines(testing_support::ReadFile(data_dir() + "/Error.log"));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kWriters * kLines));
  const std::regex whole(kStamp + "(a{2000}|b{2000}|c{2000}|d{2000})");
  for (const std::string& line : lines) ASSERT_TRUE(std::regex_match(line, whole));
}

}  // namespace
}  // namespace qvhelper
