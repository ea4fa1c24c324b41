#include "layout/line_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/fonts.h"
#include "qv/text.h"

namespace word::layout {
namespace {

// Lines of `text` set in Liberation Serif 12 pt on a line `width` points
// wide: filled until a character does not fit, ended where the breaker
// says, trailing spaces dropped (as the paragraph layout does).
std::vector<std::string> BreakIntoLines(FontCatalog& fonts, const std::u32string& text, double width) {
  const Face& face = fonts.Get("Liberation Serif", false, false);
  std::vector<double> advance;
  fonts.Advances(face, 12, text, &advance);
  for (size_t i = 0; i < text.size(); ++i)
    if (!FontCatalog::Covers(face, text[i]))
      if (const Face* fallback = fonts.Fallback("Liberation Serif", false, false, text[i]))
        advance[i] = fonts.Width(*fallback, 12, text.substr(i, 1));
  const LineBreaker breaker(text);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    double x = 0;
    size_t end = text.size();
    for (size_t i = start; i < text.size(); ++i) {
      if (x + advance[i] > width + 0.01) {
        end = breaker.LineEnd(start, i);
        break;
      }
      x += advance[i];
    }
    size_t trim = end;
    while (trim > start && IsHangingSpace(text[trim - 1])) --trim;
    lines.push_back(qv::text::ToUtf8(text.substr(start, trim - start)));
    start = end;
  }
  return lines;
}

TEST(LineBreakerTest, LongTokensBreakWhereLibreOfficeBreaksThem) {
  // Each paragraph alone in a Liberation Serif 12 pt document with a text
  // area 1.5 inches wide, converted to PDF by LibreOffice; the lines are
  // those pdftotext read back.
  struct Case {
    const char32_t* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // A hyphen allows a break after it also before a digit.
      {U"SKU-339810987907-9C9A", {"SKU-339810987907-", "9C9A"}},
      {U"ISBN-978-5-72-734127-2 ISBN-978-5-72-734127-2", {"ISBN-978-5-72-", "734127-2 ISBN-978-", "5-72-734127-2"}},
      {U"aaaa 1-2-3-4-5-6-7-8-9-10-11-12-13-14", {"aaaa 1-2-3-4-5-6-7-8-", "9-10-11-12-13-14"}},
      // ... and at the start of a word.
      {U"aaaa -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5", {"aaaa -5 -5 -5 -5 -5 -5 -", "5 -5 -5 -5 -5"}},
      // ... and inside an e-mail address.
      {U"of.appointment-the@time-mail.com", {"of.appointment-", "the@time-mail.com"}},
      // A URL or path that opens the paragraph breaks after its slashes;
      // a break after a slash within 66 characters of the space before
      // the URL moves back to that space: here to the line's start, so
      // the line is cut between characters.
      {U"https://survey.example.com/quality/staff/recommend",
       {"https://", "survey.example.com/", "quality/staff/", "recommend"}},
      {U"/var/lib/support/website/order.txt", {"/var/lib/support/", "website/order.txt"}},
      {U"see https://survey.example.com/quality/staff/recommend",
       {"see", "https://survey.exampl", "e.com/quality/staff/re", "commend"}},
      // A word longer than the line starts a line of its own and is cut.
      {U"word pneumonoultramicroscopicsilicovolcanoconiosis",
       {"word", "pneumonoultramicros", "copicsilicovolcanocon", "iosis"}},
      // Ideographs and Hangul the Latin face lacks are as wide as the
      // fallback face draws them: nine 12 pt characters to the line.
      {U"服务质量推荐直接服务质量推荐直接服务质量推荐直接", {"服务质量推荐直接服", "务质量推荐直接服务", "质量推荐直接"}},
      {U"스태프서비스가격스태프서비스가격스태프서비스가격", {"스태프서비스가격스", "태프서비스가격스태", "프서비스가격"}},
  };
  FontCatalog fonts;
  for (const Case& c : cases) EXPECT_EQ(BreakIntoLines(fonts, c.text, 108), c.lines) << qv::text::ToUtf8(c.text);
}

TEST(LineBreakerTest, LongUrlsBreakAtSlashesFarFromTheSpaceBeforeThem) {
  // As above, on text areas of other widths: a break after a slash more
  // than 66 characters from the space before the URL stays at the slash.
  struct Case {
    double width;
    const char32_t* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {432,
       U"see https://survey.example.com/quality/staff/recommend/clean/delivery/product/time/clean/"
       U"waiting/service/value/communication/helpful/friendly/again",
       {"see https://survey.example.com/quality/staff/recommend/clean/delivery/product/time/",
        "clean/waiting/service/value/communication/helpful/friendly/again"}},
      {432,
       U"support the https://survey.example.com/clean/delivery/product/time/clean-8/waiting/"
       U"service-19/value/communication-622/helpful/friendly?session=CF78FDECD7DADA359F17C7CBD7AC1",
       {"support the https://survey.example.com/clean/delivery/product/time/clean-8/waiting/",
        "service-19/value/communication-622/helpful/friendly?", "session=CF78FDECD7DADA359F17C7CBD7AC1"}},
      {432,
       U"Rindfleischetikettierungs\u00fcberwachungsaufgaben\u00fcbertragungsgesetz the "
       U"https://survey.example.com/clean/delivery/product/time/clean-8/waiting/service-19/value/"
       U"communication-622/helpful/friendly?session=CF78FDECD7DADA359F17C7CBD7AC1 value",
       {"Rindfleischetikettierungs\u00fcberwachungsaufgaben\u00fcbertragungsgesetz the",
        "https://survey.example.com/clean/delivery/product/time/clean-8/waiting/service-19/",
        "value/communication-622/helpful/friendly?", "session=CF78FDECD7DADA359F17C7CBD7AC1 value"}},
      // The first character that does not fit follows a slash: that break,
      // too, moves back to the space before the URL.
      {432,
       U"Visit \u043e\u0431\u0441\u043b\u0443\u0436\u0438\u0432\u0430\u043d\u0438\u0435 value "
       U"communication recommend \u043a\u0430\u0447\u0435\u0441\u0442\u0432\u043e "
       U"/var/lib/recommend/website/the.txt https://survey.example.com/staff/helpful/satisfaction/"
       U"professional/recommend-0470/service-5211/quickly-7459/the-18/waiting/quality/experience/"
       U"price-49?session=6959CBC99D6FDADD19C33452 appointment friendly",
       {"Visit \u043e\u0431\u0441\u043b\u0443\u0436\u0438\u0432\u0430\u043d\u0438\u0435 value "
        "communication recommend \u043a\u0430\u0447\u0435\u0441\u0442\u0432\u043e",
        "/var/lib/recommend/website/the.txt",
        "https://survey.example.com/staff/helpful/satisfaction/professional/recommend-0470/",
        "service-5211/quickly-7459/the-18/waiting/quality/experience/price-49?",
        "session=6959CBC99D6FDADD19C33452 appointment friendly"}},
      {252,
       U"see https://survey.example.com/clean/delivery/product/time/clean-8/waiting/service-19/value/"
       U"communication-622/helpful/friendly",
       {"see", "https://survey.example.com/clean/delivery/product/t", "ime/clean-8/waiting/service-19/value/",
        "communication-622/helpful/friendly"}},
      {180,
       U"see https://survey.example.com/clean/delivery/product/time/clean-8/waiting/service-19/value/"
       U"communication-622/helpful/friendly",
       {"see", "https://survey.example.com/clean/del", "ivery/product/time/clean-8/waiting/",
        "service-19/value/communication-", "622/helpful/friendly"}},
  };
  FontCatalog fonts;
  for (const Case& c : cases)
    EXPECT_EQ(BreakIntoLines(fonts, c.text, c.width), c.lines) << c.width << " " << qv::text::ToUtf8(c.text);
}

TEST(LineBreakerTest, OpportunitiesOfTokens) {
  // Positions after which a line may end, by the rules alone.
  struct Case {
    const char32_t* text;
    std::vector<size_t> opportunities;
  };
  const Case cases[] = {
      {U"a b", {2, 3}},
      {U"SKU-3398", {4, 8}},    // hyphen before a digit
      {U"x -5", {2, 3, 4}},     // hyphen opening a word
      {U"well-known", {5, 10}},
      {U"a/b", {2, 3}},          // after a slash (the line end moves it back)
      {U"abc", {3}},
  };
  for (const Case& c : cases) {
    const std::u32string text = c.text;
    const LineBreaker breaker(text);
    std::vector<size_t> found;
    for (size_t p = 1; p <= text.size(); ++p)
      if (breaker.IsOpportunity(p)) found.push_back(p);
    EXPECT_EQ(found, c.opportunities) << qv::text::ToUtf8(text);
  }
}

TEST(LineBreakerTest, RoomBetweenAsianAndOtherScripts) {
  // Gaps read from LibreOffice's PDF of paragraphs in Times New Roman
  // (12 pt unless said), between the advance of one word and the start of
  // the next.
  struct Case {
    char32_t prev, c;
    double size, room;
  };
  const Case cases[] = {
      {U'a', U'服', 12, 2.4}, {U'务', U'x', 12, 2.4},  // "aa服务xx"
      {U'а', U'服', 12, 2.4},                            // "Да服务"
      {U'2', U'服', 12, 2.4}, {U'务', U'3', 12, 2.4},  // "12服务34"
      {U'a', U'服', 20, 4.0},                            // "aa服务xx" at 20 pt
      {U' ', U'服', 12, 0},   {U'务', U' ', 12, 0},    // "aa 服务 xx"
      {U'务', U'.', 12, 0},   {U'.', U'x', 12, 0},     // "服务.x"
      {U'a', U'b', 12, 0},    {U'服', U'务', 12, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(AutospaceBefore(c.prev, c.c, c.size), c.room)
        << static_cast<uint32_t>(c.prev) << " " << static_cast<uint32_t>(c.c);
}

}  // namespace
}  // namespace word::layout
