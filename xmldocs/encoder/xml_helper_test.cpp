#include "encoder/xml_helper.h"

#include <gtest/gtest.h>

namespace qvxmlmed {
namespace {

TEST(XmlHelperTest, EncodesGlyphs) {
  struct Case {
    const char *in, *want;
  };
  const Case cases[] = {
      {"", ""},
      {"a & b 'c' <d> \"e\"", "a &amp; b &apos;c&apos; &lt;d&gt; &quot;e&quot;"},
      {"&amp;", "&amp;amp;"},  // already escaped text is escaped again
      {"ÀÁÂÃÄÅÆ Ç ÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖØ ÙÚÛÜ Ý", "AAAAAAA C EEEE IIII N OOOOOO UUUU Y"},
      {"àáâãäåæ ç èéêë ìíîï ñ òóôõöø ùúûü ý", "aaaaaaa c eeee iiii n oooooo uuuu y"},
      {"Ð × Þ ß ð ÷ þ ÿ", "Ð × Þ ß ð ÷ þ ÿ"},  // left alone by the table
      {"Zoë Ærø", "Zoe Aro"},
      {"日本 € \x01", "日本 € \x01"},  // other characters pass, controls included
      {"\xC3", "\xC3"},          // a truncated sequence is copied as it is
  };
  XmlHelper h;
  for (const Case& c : cases) EXPECT_EQ(h.EncodeXMLGlyphs(c.in), c.want) << c.in;
}

TEST(XmlHelperTest, BuildsElementsAndAttributes) {
  XmlHelper h;
  EXPECT_EQ(h.EncodeXMLElement("NAME", "Zoë"), "<NAME>Zoe</NAME>");
  EXPECT_EQ(h.EncodeXMLElement("NAME", ""), "<NAME></NAME>");
  EXPECT_EQ(h.EncodeXMLElement("Ré<f>", "x"), "<Re&lt;f&gt;>x</Re&lt;f&gt;>");
  EXPECT_EQ(h.EncodeXMLAttribute("ID", "5"), " ID=\"5\"");
  EXPECT_EQ(h.EncodeXMLAttribute("T", "say \"hi\""), " T=\"say &quot;hi&quot;\"");
  EXPECT_EQ(h.EncodeXMLAttribute("", ""), " =\"\"");
}

}  // namespace
}  // namespace qvxmlmed
