#include "layout/page_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace word::layout {
namespace {

// Paragraphs of one 13.8-point line (46 fill the 648-point text area), each
// dealt to the page the case says, as LibreOffice deals them while it loads.
struct Paragraphs {
  std::vector<FlowBlock> blocks;
  std::vector<double> heights;
  Paragraphs& Add(int n, int dealt, bool kept = false, size_t lines = 1) {
    for (int i = 0; i < n; ++i) {
      FlowBlock b;
      b.lines = lines;
      heights.insert(heights.end(), lines, 13.8);
      b.keep_next = kept;
      b.dealt_page = dealt;
      b.body = 648;
      blocks.push_back(b);
    }
    return *this;
  }
  Paragraphs& Kept(int n, int dealt) { return Add(n, dealt, true); }
  // A paragraph a break (or a section that starts a page) begins.
  Paragraphs& Break(int dealt, int section = 0) {
    Add(1, dealt);
    blocks.back().forced = true;
    blocks.back().opens_section = section > 0;
    blocks.back().section = section;
    return *this;
  }
  // The page and bottom of each block's first line, from the flow's result.
  FlowResult Run() const { return Flow(blocks, heights); }
  size_t FirstLine(size_t block) const {
    size_t line = 0;
    for (size_t k = 0; k < block; ++k) line += blocks[k].lines;
    return line;
  }
};

// Each step of the flow on a few paragraphs. The chains' cases are what
// LibreOffice did with random documents of such paragraphs (the page of
// each read back from its PDF, bench/page_model_random.py); the documents
// of page_layout_test are LibreOffice's pages through the whole model.
TEST(PageFlowTest, FollowsLibreOfficesLayoutSteps) {
  struct Case {
    const char* name;
    std::function<void(Paragraphs&)> build;
    size_t block;  // whose first line's page is checked
    int page;      // from 0
  };
  const Case cases[] = {
      {"a chain below text that does not fit moves to the next page whole",
       [](Paragraphs& d) { d.Add(40, 0).Kept(10, 0).Add(1, 0); }, 40, 1},
      {"and the text above it stays", [](Paragraphs& d) { d.Add(40, 0).Kept(10, 0).Add(1, 0); }, 39, 0},
      {"a chain that fills its page from the top is cut at the bottom",
       [](Paragraphs& d) { d.Kept(60, 0).Add(1, 0); }, 45, 0},
      {"and goes on on the next page", [](Paragraphs& d) { d.Kept(60, 0).Add(1, 0); }, 46, 1},
      // The chain's part dealt to the next page does not fit back, and the
      // part on this page never learns that: the chain stays cut where the
      // dealing cut it, though it would fit on the next page whole.
      {"a chain cut by the dealing stays cut",
       [](Paragraphs& d) { d.Add(20, 0).Kept(10, 0).Kept(20, 1).Add(1, 1); }, 29, 0},
      {"its dealt rest starts the next page",
       [](Paragraphs& d) { d.Add(20, 0).Kept(10, 0).Kept(20, 1).Add(1, 1); }, 30, 1},
      // A kept paragraph follows the next one to its page only when it is
      // visited after that one has been laid out. The heading is laid out
      // first and has the next laid out at once, which stays on its dealt
      // page (it would come back with one line only); nothing visits the
      // heading again, and the chain stays cut (in LibreOffice, a report's
      // question heading at a page's bottom, its answers on the next page:
      // word_toc_accuracy.py --first 56 --seeds 1 --questions 25, A4).
      {"a kept heading stays above a paragraph that cannot come back with two lines",
       [](Paragraphs& d) { d.Add(44, 0).Kept(1, 0).Add(1, 1, false, 2).Add(30, 1); }, 44, 0},
      {"which stays on its dealt page",
       [](Paragraphs& d) { d.Add(44, 0).Kept(1, 0).Add(1, 1, false, 2).Add(30, 1); }, 45, 1},
      // Flowing back, a paragraph that does not fit whole takes at least
      // two lines with it (page 0 has room for one line here, then for
      // two): page_model_random.py --shape "45x12:1;1x12:3;30x12:1" and
      // "44x12:1;1x12:3;30x12:1".
      {"a paragraph does not come back with one line",
       [](Paragraphs& d) { d.Add(25, 0).Add(20, 1).Add(1, 1, false, 3).Add(30, 1); }, 45, 1},
      {"it comes back with two",
       [](Paragraphs& d) { d.Add(25, 0).Add(19, 1).Add(1, 1, false, 3).Add(30, 1); }, 44, 0},
      // So does the paragraph that ends a chain coming back, though the
      // kept one and one line of it would fit: "44x12:1;1x12k:1;1x12:2".
      {"a chain does not come back with one line of its end",
       [](Paragraphs& d) { d.Add(25, 0).Add(19, 1).Kept(1, 1).Add(1, 1, false, 2).Add(30, 1); }, 44, 1},
      // Page 1's paragraphs all flow back onto page 0; page 2's jump over
      // the empty page, do not fit, and go on onto it, so no page is left
      // blank.
      {"text fills a page that flowing back emptied",
       [](Paragraphs& d) { d.Add(10, 0).Add(10, 1).Add(60, 2); }, 46, 1},
      // The chain's first paragraph jumps back over the emptied page 1 and
      // has the next visited at once, which jumps too while page 1 is
      // still empty: the chain ends up on page 1 from its top, not cut
      // into a piece per dealt page.
      {"a chain that jumps over an emptied page fills it from the top",
       [](Paragraphs& d) { d.Add(40, 0).Add(5, 1).Kept(50, 2).Add(1, 2); }, 47, 1},
      {"a break keeps no empty page before it",
       [](Paragraphs& d) { d.Add(10, 0).Add(10, 1).Break(2).Add(5, 2); }, 20, 1},
      // LibreOffice lays a kept paragraph's next one out from within the
      // kept one's layout, but no deeper than 25 paragraphs: the chain
      // laid out from block 12 reaches block 36 and stops; blocks 37 on
      // wait for their turn, and by then the chain's start has moved to
      // page 1, which has no room left for the chain dealt to page 2. Laid
      // out all at once, that part would come back to page 1 before the
      // chain's start moves there, and the chain would be cut at the
      // page's bottom instead: page_model_random.py --shape
      // "11x12:3;1x12:2;12x12k:1;25x12k:1;15x12k:1;1x12:2;30x12:1" (its
      // P52 starts LibreOffice's page 3; block 51 here).
      {"a long chain's part laid out late does not come back",
       [](Paragraphs& d) {
         d.Add(11, 0, false, 3).Add(1, 0, false, 2).Kept(12, 0).Kept(25, 1).Kept(15, 2);
         d.Add(1, 2, false, 2).Add(9, 2).Add(21, 3);
       },
       51, 2},
      {"and the chain's start moves on",
       [](Paragraphs& d) {
         d.Add(11, 0, false, 3).Add(1, 0, false, 2).Kept(12, 0).Kept(25, 1).Kept(15, 2);
         d.Add(1, 2, false, 2).Add(9, 2).Add(21, 3);
       },
       12, 1},
      // Text running over onto pages put in before the next section (a
      // contents list longer than its pages): the first time, a second
      // page comes with the first, the next section's first paragraph
      // comes back to it with all that was dealt with it, and its dealt
      // page is left empty. What was dealt next then jumps back over that
      // page and is laid out from there, so the paragraph of two lines
      // with room for one is split. Reports of the contents measure show
      // this in LibreOffice (paragraphs kept with the next laid over their
      // pages are cut where this puts the dealt pages), though not every
      // one: in some, what was dealt next comes back as if the empty page
      // were not there, and what tells them apart is not known yet.
      {"the next section starts on a second page put in",
       [](Paragraphs& d) { d.Add(50, 0).Break(1, 1).Add(20, 1).Add(24, 2).Add(1, 2, false, 2).Add(10, 2); }, 50, 2},
      {"what was dealt with it comes along and is laid out from the top",
       [](Paragraphs& d) { d.Add(50, 0).Break(1, 1).Add(44, 1).Add(1, 1, false, 2).Add(10, 1); }, 95, 2},
      {"and what was dealt after it is laid out from there",
       [](Paragraphs& d) { d.Add(50, 0).Break(1, 1).Add(20, 1).Add(24, 2).Add(1, 2, false, 2).Add(10, 2); }, 95, 2},
      // Text that runs over the page put in fills the second page, and the
      // section starts on its own page: what was dealt next comes back onto
      // it with two lines or not at all.
      {"text running over twice fills the second page",
       [](Paragraphs& d) { d.Add(100, 0).Break(1, 1).Add(20, 1).Add(24, 2).Add(1, 2, false, 2).Add(10, 2); }, 100, 3},
      {"and what was dealt next comes back as it would",
       [](Paragraphs& d) { d.Add(100, 0).Break(1, 1).Add(20, 1).Add(24, 2).Add(1, 2, false, 2).Add(10, 2); }, 145, 4},
  };
  for (const Case& c : cases) {
    Paragraphs d;
    c.build(d);
    const FlowResult r = d.Run();
    EXPECT_TRUE(r.settled) << c.name;
    ASSERT_LT(d.FirstLine(c.block), r.lines.size()) << c.name;
    EXPECT_EQ(r.lines[d.FirstLine(c.block)].page, c.page) << c.name;
  }
}

TEST(PageFlowTest, OverflowBeforeAnotherSectionGetsAPageOfItsOwn) {
  // The next page has the next section's page style, so the text going on
  // gets a page put in between, one that no paragraph was dealt to; the
  // next section's first paragraph comes back to the second one put in
  // with it, and its dealt page, left empty, is no page.
  Paragraphs d;
  d.Add(50, 0).Break(1, 1);
  const FlowResult r = d.Run();
  EXPECT_EQ(r.lines[46].page, 1);
  EXPECT_EQ(r.lines[46].dealt_page, -1);
  EXPECT_EQ(r.lines[50].page, 2);
  EXPECT_EQ(r.lines[50].dealt_page, -1);
  EXPECT_EQ(r.pages, 3);
}

TEST(PageFlowTest, SplitsWhatIsNotKeptAndCountsOnlyPagesWithText) {
  Paragraphs d;
  d.Add(45, 0).Add(1, 0, false, 3).Add(1, 0, true, 2).Add(1, 0);
  const FlowResult r = d.Run();
  // One line of the three-line paragraph (lines 45 to 47) fits below 45;
  // the kept one (48, 49) does not split and goes on whole.
  ASSERT_EQ(r.lines.size(), 51u);
  EXPECT_EQ(r.lines[45].page, 0);
  EXPECT_EQ(r.lines[46].page, 1);
  EXPECT_DOUBLE_EQ(r.lines[46].bottom, 13.8);
  EXPECT_EQ(r.lines[48].page, 1);
  EXPECT_EQ(r.pages, 2);
  // Heights that do not match the blocks' lines, and dealt pages that go
  // back, are refused.
  Paragraphs short_of_heights = d;
  short_of_heights.heights.pop_back();
  Paragraphs dealt_back = d;
  dealt_back.blocks.back().dealt_page = -1;
  for (const Paragraphs* bad : {&short_of_heights, &dealt_back}) {
    EXPECT_FALSE(bad->Run().settled);
    EXPECT_TRUE(bad->Run().lines.empty());
  }
}

TEST(PageFlowTest, LongChainsSettleWithoutDeepRecursion) {
  // Each kept paragraph has the next visited at once; a chain far longer
  // than that may recurse waits for its turn instead.
  Paragraphs d;
  for (int page = 0; page < 1000; ++page) d.Kept(21, page);
  d.Add(1, 999);
  std::vector<std::string> log;
  const FlowResult r = Flow(d.blocks, d.heights, &log);
  EXPECT_TRUE(r.settled);
  EXPECT_GE(r.pages, 21000 / 46);
  EXPECT_TRUE(Flow({}, {}).lines.empty());
  // The log tells each step, the waits among them.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().rfind(" para -1 lines 0-1: visit on page 1 below 0.00", 0), 0u) << log.front();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("waits") != std::string::npos; }));
}

}  // namespace
}  // namespace word::layout
