// An Office Open XML package: named parts zipped into one archive (libzip),
// built in memory so that a file is only touched once it is complete.
#pragma once

#include <deque>
#include <string>
#include <utility>

namespace word::docx {

class Package {
 public:
  // Adds a part; `name` without a leading "/" ("word/document.xml").
  void Add(std::string name, std::string data);
  // The zipped archive.
  std::string Zip() const;

 private:
  std::deque<std::pair<std::string, std::string>> parts_;
};

}  // namespace word::docx
