// Response files for the qv collect tests: made on the fixture server, and
// checked in the download folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "testing/process.h"

namespace collect_testing {

// Every file of `dir`, name -> bytes.
inline std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    files[e.path().filename()] = testing_support::ReadFile(e.path());
  return files;
}

// `count` responses of 2 to 20 KB in `dir`, each with bytes of its own
// (`tag` keeps them apart between fills); returns name -> bytes.
inline std::map<std::string, std::string> FillResponses(const std::string& dir, int count,
                                                        const std::string& tag = "") {
  std::filesystem::create_directories(dir);
  std::map<std::string, std::string> made;
  for (int i = 0; i < count; ++i) {
    const std::string name = "r" + std::to_string(i) + (i % 3 ? ".wsr" : ".WSR");
    std::string body = "response " + std::to_string(i) + " " + tag + "\n";
    body.resize(2000 + static_cast<size_t>(i * 7919) % 18000, static_cast<char>('a' + i % 26));
    testing_support::WriteFile(dir + "/" + name, body);
    made[name] = body;
  }
  return made;
}

inline std::string Upper(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// The folder (empty before the collection) holds every response exactly
// once, under its upper-case name or a "~N" form of it, and nothing else:
// no second copy, no partial file, no temporary file left behind.
inline void ExpectEachResponseOnce(const std::string& folder,
                                   const std::map<std::string, std::string>& responses) {
  const auto files = Contents(folder);
  std::map<std::string, std::string> by_content;
  for (const auto& [name, body] : files) {
    EXPECT_NE(name[0], '.') << "left behind: " << name;
    EXPECT_TRUE(by_content.emplace(body, name).second) << "stored twice: " << name << " and "
                                                       << by_content[body];
  }
  EXPECT_EQ(files.size(), responses.size());
  for (const auto& [name, body] : responses) {
    auto it = by_content.find(body);
    if (it == by_content.end()) {
      ADD_FAILURE() << "missing (or partial): " << name;
      continue;
    }
    const std::string upper = Upper(name), stem = upper.substr(0, upper.size() - 4);
    EXPECT_TRUE(it->second == upper || it->second.rfind(stem + "~", 0) == 0)
        << name << " stored as " << it->second;
  }
}

}  // namespace collect_testing
