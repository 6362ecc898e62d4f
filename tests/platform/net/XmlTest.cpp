/*
 * Loads small documents from strings and checks what can be read back: elements by tag name across
 * all levels, children, names, values and text. Broken input must leave an error and no root
 * element, and very deep nesting must load and be searched.
 */
#include <gtest/gtest.h>

#include "platform/net/Xml.h"

TEST(Xml, FindsElementsInDocumentOrderAndWalksChildren) {
    net::XmlDocument doc;
    ASSERT_TRUE(doc.Load("<r><a>one</a><b><a>two</a><a/></b><a><![CDATA[three]]></a></r>")) << doc.Error();
    const auto as = doc.ElementsByTagName("a");
    ASSERT_EQ(as.size(), 4u);
    EXPECT_EQ(as[0].Text(), "one");
    EXPECT_EQ(as[1].Text(), "two");
    EXPECT_EQ(as[2].Text(), "");  // no child at all
    EXPECT_EQ(as[3].Text(), "three");
    EXPECT_EQ(doc.FirstElementByTagName("b").Children().size(), 2u);
    EXPECT_FALSE(doc.FirstElementByTagName("missing"));
    EXPECT_EQ(doc.DocumentElement().Name(), "r");
    // Text is a node of its own, with a value but an empty name. An element is the reverse: it has
    // a name and an empty value, and its text comes from Text().
    const auto text = as[0].FirstChild();
    EXPECT_EQ(text.Name(), "");
    EXPECT_EQ(text.Value(), "one");
    EXPECT_EQ(as[0].Value(), "");
}

TEST(Xml, RejectsBrokenTextAndNeverExpandsDeclaredEntities) {
    net::XmlDocument doc;
    // One document object is reused for every broken string and then for a good one, so a failed
    // Load must not spoil the next.
    for (const char* broken : {"", "<a>", "<a></b>", "not xml", "<a><b></a>"}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(doc.Load(broken));
        EXPECT_FALSE(doc.Error().empty());
        EXPECT_FALSE(doc.DocumentElement());
    }
    ASSERT_TRUE(
        doc.Load("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">"
                 "<!ENTITY y \"boom\">]><r>&x;&y;&amp;</r>"));
    EXPECT_EQ(doc.FirstElementByTagName("r").Text(), "&x;&y;&");
}

TEST(Xml, DeepNestingLoadsAndWalksWithoutRecursion) {
    // Deep enough that code calling itself once per level would be likely to overflow the stack.
    const int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<n>";
    text += "<leaf>deep</leaf>";
    for (int i = 0; i < depth; ++i)
        text += "</n>";
    net::XmlDocument doc;
    ASSERT_TRUE(doc.Load(text));
    EXPECT_EQ(doc.FirstElementByTagName("leaf").Text(), "deep");
    EXPECT_EQ(doc.ElementsByTagName("n").size(), std::size_t(depth));
}
