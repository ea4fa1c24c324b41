#include "net/ftp_listing.h"

#include <cctype>
#include <cstring>

#include "qv/text.h"

namespace net {

namespace {

struct Token {
  std::string_view text;
  size_t pos;  // where it starts in the line
};

std::vector<Token> Tokens(std::string_view line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    tokens.push_back({line.substr(start, i - start), start});
  }
  return tokens;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsMonth(std::string_view s) {
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  for (std::string_view m : kMonths)
    if (qv::text::AsciiEqualsIgnoreCase(s, m)) return true;
  return false;
}

// "12:00" or "2024".
bool IsTimeOrYear(std::string_view s) {
  if (s.size() == 4 && AllDigits(s)) return true;
  size_t colon = s.find(':');
  return colon != std::string_view::npos && AllDigits(s.substr(0, colon)) &&
         AllDigits(s.substr(colon + 1));
}

int64_t ToSize(std::string_view s) {
  if (!AllDigits(s) || s.size() > 18) return -1;
  int64_t v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

std::optional<FtpFileStatus> ParseUnix(std::string_view line, const std::vector<Token>& t) {
  const char type = line[0];
  if (!std::strchr("-dlbcps", type) || t[0].text.size() < 10) return std::nullopt;
  // The date is a month name, a day and a time or year; the name follows.
  for (size_t i = 2; i + 3 < t.size(); ++i) {
    if (!IsMonth(t[i].text) || !AllDigits(t[i + 1].text) || !IsTimeOrYear(t[i + 2].text)) continue;
    FtpFileStatus entry;
    entry.name = std::string(line.substr(t[i + 3].pos));
    if (type == 'l') {
      const size_t arrow = entry.name.find(" -> ");
      if (arrow != std::string::npos) entry.name.resize(arrow);
    }
    entry.directory = type == 'd';
    entry.size = ToSize(t[i - 1].text);
    return entry;
  }
  return std::nullopt;
}

std::optional<FtpFileStatus> ParseDos(std::string_view line, const std::vector<Token>& t) {
  // 01-31-24  09:15PM  <DIR>  name
  const std::string_view date = t[0].text;
  if (date.size() < 8 || !std::isdigit(static_cast<unsigned char>(date[0])) ||
      (date[2] != '-' && date[2] != '/'))
    return std::nullopt;
  if (t.size() < 4 || t[1].text.find(':') == std::string_view::npos) return std::nullopt;
  FtpFileStatus entry;
  if (t[2].text == "<DIR>") {
    entry.directory = true;
  } else if (AllDigits(t[2].text)) {
    entry.size = ToSize(t[2].text);
  } else {
    return std::nullopt;
  }
  entry.name = std::string(line.substr(t[3].pos));
  return entry;
}

// One MLSD line; nullopt for the listed directory itself and its parent,
// and for lines without a name.
std::optional<FtpFileStatus> ParseMlsdLine(std::string_view line) {
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  FtpFileStatus entry;
  entry.name = std::string(line.substr(space + 1));
  if (entry.name.empty()) return std::nullopt;
  std::string_view facts = line.substr(0, space);
  while (!facts.empty()) {
    const size_t semi = facts.find(';');
    std::string_view fact = facts.substr(0, semi);
    facts = semi == std::string_view::npos ? std::string_view() : facts.substr(semi + 1);
    const size_t eq = fact.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key = qv::text::AsciiLower(fact.substr(0, eq));
    const std::string value = qv::text::AsciiLower(fact.substr(eq + 1));
    if (key == "type") {
      if (value == "cdir" || value == "pdir") return std::nullopt;
      entry.directory = value == "dir";
    } else if (key == "size") {
      entry.size = ToSize(value);
    }
  }
  return entry;
}

}  // namespace

std::vector<FtpFileStatus> ParseMlsd(std::string_view text) {
  ListingParser parser(true);
  parser.Feed(text);
  return parser.Finish();
}

std::optional<FtpFileStatus> ParseListLine(std::string_view line) {
  const std::vector<Token> t = Tokens(line);
  if (t.size() < 4) return std::nullopt;
  if (auto dos = ParseDos(line, t)) return dos;
  return ParseUnix(line, t);
}

std::vector<FtpFileStatus> ParseList(std::string_view text) {
  ListingParser parser(false);
  parser.Feed(text);
  return parser.Finish();
}

bool ListingParser::Feed(std::string_view data) {
  if (over_limit_) return false;
  for (char c : data) lines_ += c == '\n';
  if (lines_ > kMaxListingLines || data.size() > kMaxListingBytes - bytes_) {
    over_limit_ = true;
    partial_.clear();
    entries_.clear();
    entries_.shrink_to_fit();
    return false;
  }
  bytes_ += data.size();
  while (!data.empty()) {
    const size_t end = data.find('\n');
    if (end == std::string_view::npos) {
      partial_.append(data);
      return true;
    }
    if (partial_.empty()) {
      Line(data.substr(0, end));
    } else {
      partial_.append(data.substr(0, end));
      Line(partial_);
      partial_.clear();
    }
    data.remove_prefix(end + 1);
  }
  return true;
}

std::vector<FtpFileStatus> ListingParser::Finish() {
  if (!partial_.empty()) Line(partial_);
  partial_.clear();
  return std::move(entries_);
}

void ListingParser::Line(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return;
  auto entry = mlsd_ ? ParseMlsdLine(line) : ParseListLine(line);
  if (entry) entries_.push_back(std::move(*entry));
}

}  // namespace net
