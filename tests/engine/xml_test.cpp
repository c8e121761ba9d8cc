// Tests of the XML reader: parse errors as values, lookups, text content.
#include "engine/xml.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlReader, MalformedTextIsAnErrorValueWithTheParserMessage) {
  for (const char* text : {"<a><b></a>", "", "just text", "<a attr='x></a>"}) {
    engine::XmlParseResult result = engine::parseXml(text);
    EXPECT_FALSE(result.ok()) << text;
    EXPECT_FALSE(result.error.empty()) << text;
    EXPECT_TRUE(result.document.empty()) << text;
  }
  EXPECT_NE(engine::parseXml("<a><b></a>").error.find("offset"), std::string::npos);
}

TEST(XmlReader, ElementsByTagNameAnywhereInDocumentOrder) {
  auto result = engine::parseXml(
      "<root><layer id='1'/><group><layer id='2'><layer id='3'/></layer></group><layer id='4'/></root>");
  ASSERT_TRUE(result.ok()) << result.error;
  std::vector<engine::XmlElement> layers = result.document.elementsByTagName("layer");
  ASSERT_EQ(layers.size(), 4u);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    EXPECT_EQ(layers[i].attribute("id"), std::to_string(i + 1));
  }
  EXPECT_EQ(result.document.firstElementByTagName("layer").attribute("id"), "1");
  EXPECT_FALSE(result.document.firstElementByTagName("Layer"));  // names are case-sensitive
  EXPECT_TRUE(result.document.elementsByTagName("missing").empty());
  EXPECT_EQ(result.document.root().name(), "root");
}

TEST(XmlReader, ChildTextAndAttributes) {
  auto result =
      engine::parseXml("<board size='big'>\n  <width> 12 </width>\n  <t>a<b>b<![CDATA[<c>]]></b>&amp;d</t>\n</board>");
  ASSERT_TRUE(result.ok()) << result.error;
  engine::XmlElement board = result.document.root();
  EXPECT_EQ(board.child("width").text(), " 12 ");
  EXPECT_EQ(board.child("t").text(), "ab<c>&d");  // descendants and CDATA, escapes decoded
  EXPECT_EQ(board.attribute("size"), "big");
  EXPECT_FALSE(board.attribute("colour").has_value());
  using Attributes = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(board.attributes(), (Attributes{{"size", "big"}}));
  EXPECT_TRUE(board.child("width").attributes().empty());
  EXPECT_FALSE(board.child("height"));
  EXPECT_EQ(board.child("height").text(), "");  // an empty handle is safe to use
  EXPECT_EQ(board.children().size(), 2u);
}

TEST(XmlReader, ElementsOutliveTheirDocumentObject) {
  engine::XmlElement kept;
  {
    auto result = engine::parseXml("<a><b>kept</b></a>");
    kept = result.document.firstElementByTagName("b");
  }
  EXPECT_EQ(kept.text(), "kept");
}

TEST(XmlReader, DeepNestingDoesNotExhaustTheStack) {
  std::string text;
  const int depth = 200000;
  for (int i = 0; i < depth; ++i) text += "<n>";
  text += "x<leaf/>";
  for (int i = 0; i < depth; ++i) text += "</n>";
  auto result = engine::parseXml(text);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.document.root().text(), "x");
  EXPECT_TRUE(result.document.firstElementByTagName("leaf"));
}

}  // namespace
