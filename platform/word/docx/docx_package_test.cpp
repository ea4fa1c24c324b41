// The package as a whole: its parts, their content types and
// relationships, header and footer parts, sections, pictures, styles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "docx/docx_test_support.h"

namespace word::docx::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> Split(const std::string& joined) {
  std::vector<std::string> out;
  std::stringstream in(joined);
  for (std::string item; std::getline(in, item, '|');) out.push_back(item);
  return out;
}

model::Run Picture(const std::string& format, double width, double height,
                   const std::string& name) {
  model::Picture pic;
  pic.format = format;
  pic.data = std::make_shared<const std::string>("bytes of " + name);
  pic.width = width;
  pic.height = height;
  pic.file_name = name;
  return Object({pic});
}

// Ends the last paragraph's section and starts a new one whose header and
// footer are linked to the previous section's.
model::Section& BreakSection(model::Document& doc) {
  doc.body().paragraphs().back().ends_section = true;
  Add(doc.body(), {Text("next section")});
  return doc.sections().emplace_back();
}

std::shared_ptr<model::Story> StoryWith(const std::string& text) {
  auto story = std::make_shared<model::Story>();
  story->paragraphs().clear();
  Add(*story, {Text(text)});
  return story;
}

// Where each section's header and footer references point: "header1.xml
// footer1.xml;header2.xml" for a first section with both and a second
// with its own header only.
std::string References(const OpenedPackage& pkg, size_t sections) {
  std::string out;
  for (size_t k = 1; k <= sections; ++k) {
    if (k > 1) out += ";";
    const std::string refs = "(//w:sectPr)[" + std::to_string(k) +
                             "]/*[self::w:headerReference or self::w:footerReference]/@r:id";
    std::string targets;
    for (const std::string& id : Split(pkg.Eval("word/document.xml", refs)))
      targets +=
          (targets.empty() ? "" : " ") +
          pkg.Eval("word/_rels/document.xml.rels", "//pr:Relationship[@Id='" + id + "']/@Target");
    out += targets;
  }
  return out;
}

TEST(DocxPackageTest, EveryPartHasAContentTypeAndEveryReferenceAPart) {
  model::Document doc = EmptyDocument();
  Add(doc.body(), {Object({std::make_shared<model::TocSpec>()})});
  Add(doc.body(), {Text("Title")}, model::HeadingStyle(1));
  Add(doc.body(), {Text("A picture: "), Picture("png", 72, 36, "logo.png")});
  model::Section& second = BreakSection(doc);
  Add(doc.body(), {Picture("gif", 10, 10, "dot.gif")});
  Add(*doc.sections()[0].header.story, {Text("page "), FieldRun(model::kFieldPage, " PAGE ")});
  Add(*doc.sections()[0].footer.story, {Picture("jpeg", 20, 20, "seal.jpeg")});
  second.header = {false, StoryWith("second header")};

  const OpenedPackage pkg = Write(doc);
  // The content types come first, as readers that stream the archive expect.
  EXPECT_THAT(
      pkg.names(),
      ElementsAre("[Content_Types].xml", "_rels/.rels", "docProps/core.xml", "word/document.xml",
                  "word/styles.xml", "word/settings.xml", "word/_rels/document.xml.rels",
                  "word/header1.xml", "word/header2.xml", "word/media/image1.jpeg",
                  "word/footer1.xml", "word/media/image2.png", "word/media/image3.gif"));
  const std::string types = "[Content_Types].xml";
  for (const std::string& name : pkg.names()) {
    if (name == types) continue;
    // XML parts have a type of their own; media go by their extension.
    const std::string ext = name.substr(name.rfind('.') + 1);
    const std::string typed = ext == "xml" ? "count(//ct:Override[@PartName='/" + name + "'])"
                                           : "count(//ct:Default[@Extension='" + ext + "'])";
    EXPECT_EQ(pkg.Eval(types, typed), "1") << name;
  }
  EXPECT_EQ(pkg.Eval(types, "//ct:Default/@Extension"), "rels|xml|png|jpeg|gif");

  const std::string rels = "word/_rels/document.xml.rels";
  const std::vector<std::string> ids = Split(pkg.Eval(rels, "//pr:Relationship/@Id"));
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "ids repeat";
  for (const std::string& target : Split(pkg.Eval(rels, "//pr:Relationship/@Target")))
    EXPECT_TRUE(pkg.Has("word/" + target)) << target;
  EXPECT_EQ(pkg.Eval("_rels/.rels", "//pr:Relationship/@Target"),
            "word/document.xml|docProps/core.xml");
  for (const char* part :
       {"word/document.xml", "word/header1.xml", "word/header2.xml", "word/footer1.xml"})
    for (const std::string& id : Split(pkg.Eval(part, "//@r:id | //@r:embed")))
      EXPECT_EQ(pkg.Eval(rels, "count(//pr:Relationship[@Id='" + id + "'])"), "1")
          << part << " " << id;
}

TEST(DocxPackageTest, HeaderAndFooterPartsOnlyWhereSomeStoryHasText) {
  struct Case {
    const char* name;
    std::function<void(model::Document&)> setup;
    std::vector<std::string> parts;  // header and footer parts, in archive order
    std::string references;          // as References() shows them
  };
  auto header = [](model::Document& d, size_t k) -> model::Story& {
    return *d.sections()[k].header.story;
  };
  const Case cases[] = {
      {"blank document", [](model::Document&) {}, {}, ""},
      {"empty paragraphs only",
       [](model::Document& d) { Add(*d.sections()[0].header.story, {}); },
       {},
       ""},
      {"footer text",
       [](model::Document& d) { Add(*d.sections()[0].footer.story, {Text("f")}); },
       {"word/footer1.xml"},
       "footer1.xml"},
      {"linked second section shows the first one's header",
       [&](model::Document& d) {
         Add(header(d, 0), {Text("h")});
         BreakSection(d);
       },
       {"word/header1.xml"},
       "header1.xml;"},
      {"an own empty header is a part once any header has text",
       [&](model::Document& d) {
         Add(header(d, 0), {Text("h")});
         BreakSection(d).header = {false, std::make_shared<model::Story>()};
       },
       {"word/header1.xml", "word/header2.xml"},
       "header1.xml;header2.xml"},
      {"headers before footers, each numbered in section order",
       [&](model::Document& d) {
         Add(*d.sections()[0].footer.story, {Text("f1")});
         model::Section& s = BreakSection(d);
         s.header = {false, StoryWith("h2")};
         s.footer = {false, StoryWith("f2")};
       },
       {"word/header1.xml", "word/header2.xml", "word/footer1.xml", "word/footer2.xml"},
       "header1.xml footer1.xml;header2.xml footer2.xml"},
  };
  for (const Case& c : cases) {
    model::Document doc = EmptyDocument();
    Add(doc.body(), {Text("body")});
    c.setup(doc);
    const OpenedPackage pkg = Write(doc);
    std::vector<std::string> parts;
    for (const std::string& n : pkg.names())
      if (n.rfind("word/header", 0) == 0 || n.rfind("word/footer", 0) == 0) parts.push_back(n);
    EXPECT_THAT(parts, ElementsAreArray(c.parts)) << c.name;
    EXPECT_EQ(References(pkg, doc.sections().size()), c.references) << c.name;
    for (const std::string& part : parts) {
      const bool is_header = part.find("header") != std::string::npos;
      EXPECT_EQ(pkg.Eval(part, is_header ? "count(/w:hdr)" : "count(/w:ftr)"), "1") << part;
      EXPECT_EQ(
          pkg.Eval("[Content_Types].xml", "//ct:Override[@PartName='/" + part + "']/@ContentType"),
          std::string("application/vnd.openxmlformats-officedocument.wordprocessingml.") +
              (is_header ? "header" : "footer") + "+xml")
          << part;
    }
  }
}

TEST(DocxPackageTest, SectionPropertiesFollowTheSection) {
  struct Case {
    const char* name;
    std::function<void(model::Section&)> change;
    const char* xpath;  // on the first section's w:sectPr
    const char* expected;
  };
  const Case cases[] = {
      {"new page is the default", [](model::Section&) {}, "count(w:type)", "0"},
      {"continuous", [](model::Section& s) { s.start = model::kSectionContinuous; },
       "w:type/@w:val", "continuous"},
      {"new column", [](model::Section& s) { s.start = model::kSectionNewColumn; }, "w:type/@w:val",
       "nextColumn"},
      {"even page", [](model::Section& s) { s.start = model::kSectionEvenPage; }, "w:type/@w:val",
       "evenPage"},
      {"odd page", [](model::Section& s) { s.start = model::kSectionOddPage; }, "w:type/@w:val",
       "oddPage"},
      {"unknown start", [](model::Section& s) { s.start = 9; }, "count(w:type)", "0"},
      {"letter in twips", [](model::Section&) {}, "concat(w:pgSz/@w:w, 'x', w:pgSz/@w:h)",
       "12240x15840"},
      {"portrait has no orientation", [](model::Section&) {}, "count(w:pgSz/@w:orient)", "0"},
      {"landscape", [](model::Section& s) { std::swap(s.page.page_width, s.page.page_height); },
       "w:pgSz/@w:orient", "landscape"},
      {"margins",
       [](model::Section& s) {
         s.page.top_margin = 36;
         s.page.left_margin = 54.5;
         s.page.footer_distance = 18;
       },
       "concat(w:pgMar/@w:top, ' ', w:pgMar/@w:left, ' ', w:pgMar/@w:footer)", "720 1090 360"},
  };
  for (const Case& c : cases) {
    model::Document doc = EmptyDocument();
    Add(doc.body(), {Text("first")});
    BreakSection(doc);
    c.change(doc.sections()[0]);
    const OpenedPackage pkg = Write(doc);
    // The first section's properties close the paragraph that ends it; the
    // last section's close the body.
    EXPECT_EQ(pkg.Eval("word/document.xml", "count(//w:body/w:p[1]/w:pPr/w:sectPr)"), "1");
    EXPECT_EQ(pkg.Eval("word/document.xml", "count(//w:body/*[last()]/self::w:sectPr)"), "1");
    EXPECT_EQ(pkg.Eval("word/document.xml", c.xpath, "//w:sectPr"), c.expected) << c.name;
  }
}

TEST(DocxPackageTest, PicturesAreMediaPartsWithDrawingIdsUniqueInThePackage) {
  model::Document doc = EmptyDocument();
  Add(doc.body(), {Picture("png", 144, 72, "chart.png"), Text(" and "),
                   Picture("jpeg", 10.5, 20, "photo.jpeg")});
  Add(*doc.sections()[0].header.story, {Picture("png", 36, 36, "logo.png")});
  const OpenedPackage pkg = Write(doc);

  // Headers are written first, so the header's picture is the first one.
  EXPECT_EQ(pkg.Eval("word/header1.xml", "//wp:docPr/@id"), "1");
  EXPECT_EQ(pkg.Eval("word/document.xml", "//wp:docPr/@id"), "2|3");
  EXPECT_EQ(pkg.Eval("word/document.xml", "//wp:docPr/@name"), "Picture 2|Picture 3");
  EXPECT_EQ(pkg.Eval("word/document.xml", "//wp:docPr/@descr"), "chart.png|photo.jpeg");
  EXPECT_EQ(pkg.Eval("word/document.xml", "//wp:extent/@cx"), "1828800|133350");
  EXPECT_EQ(pkg.Eval("word/document.xml", "//wp:extent/@cy"), "914400|254000");
  std::vector<std::string> targets;
  for (const std::string& id : Split(pkg.Eval("word/document.xml", "//a:blip/@r:embed")))
    targets.push_back(
        pkg.Eval("word/_rels/document.xml.rels", "//pr:Relationship[@Id='" + id + "']/@Target"));
  EXPECT_THAT(targets, ElementsAre("media/image2.png", "media/image3.jpeg"));
  EXPECT_EQ(pkg.Eval("word/_rels/document.xml.rels",
                     "//pr:Relationship[@Target='media/image3.jpeg']/@Type"),
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
  EXPECT_EQ(pkg.Eval("[Content_Types].xml", "//ct:Default[@Extension='jpeg']/@ContentType"),
            "image/jpeg");
  EXPECT_EQ(pkg.Eval("[Content_Types].xml", "count(//ct:Default[@Extension='gif'])"), "0");
}

TEST(DocxPackageTest, StylesSettingsAndCoreProperties) {
  struct Case {
    const char* part;
    const char* xpath;
    const char* expected;
  };
  const Case cases[] = {
      {"word/styles.xml", "//w:docDefaults//w:rFonts/@w:ascii", "Times New Roman"},
      {"word/styles.xml", "//w:docDefaults//w:sz/@w:val", "24"},
      {"word/styles.xml", "//w:style[@w:default='1']/@w:styleId", "Normal|DefaultParagraphFont"},
      // The page model assumes no widow and orphan control.
      {"word/styles.xml", "//w:style[@w:styleId='Normal']//w:widowControl/@w:val", "0"},
      {"word/styles.xml", "//w:style[@w:styleId='Heading1']//w:outlineLvl/@w:val", "0"},
      {"word/styles.xml", "//w:style[@w:styleId='Heading1']//w:kern/@w:val", "32"},
      {"word/styles.xml", "//w:style[@w:styleId='Heading1']/w:basedOn/@w:val", "Normal"},
      {"word/styles.xml", "count(//w:style[@w:styleId='Heading1']/w:qFormat)", "1"},
      {"word/styles.xml", "count(//w:style[@w:styleId='List2']/w:qFormat)", "0"},
      {"word/styles.xml", "count(//w:style[@w:type='paragraph'])", "25"},
      {"word/settings.xml", "count(//w:updateFields)", "0"},
      {"word/settings.xml", "//w:compatSetting[@w:name='compatibilityMode']/@w:val", "15"},
      {"docProps/core.xml",
       "concat(//*[local-name()='created'], ' ', //*[local-name()='modified'])",
       "2026-01-01T10:30:00Z 2026-01-01T10:30:00Z"},
  };
  model::Document doc = EmptyDocument();
  Add(doc.body(), {Text("text")});
  WriteContext context;
  context.created = "2026-01-01T10:30:00Z";
  const OpenedPackage pkg = Write(doc, context);
  for (const Case& c : cases)
    EXPECT_EQ(pkg.Eval(c.part, c.xpath), c.expected) << c.part << " " << c.xpath;
}

}  // namespace
}  // namespace word::docx::testing
