#include "common/file_io.h"
#include "common/xml_doc.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace gx;

TEST(XmlDocTest, FirstTopLevelNodeIsTheRoot) {
    auto doc = gx::Load_Xml_Text("<a><b>1</b></a>");
    ASSERT_TRUE(doc);
    EXPECT_STREQ(gx::Document_Root(**doc).name(), "a");
    for (const char *text : {"<?xml version=\"1.0\"?><a><b>1</b></a>", "<!--c--><a><b>1</b></a>",
                             "<?app data?><a><b>1</b></a>"}) {
        auto other = gx::Load_Xml_Text(text);
        ASSERT_TRUE(other) << text;
        EXPECT_FALSE(gx::Document_Root(**other)) << text;
        EXPECT_FALSE(gx::Child_Text(gx::Document_Root(**other), "b")) << text;
    }
    EXPECT_FALSE(gx::Load_Xml_Text("<a><b></a>"));
    EXPECT_FALSE(gx::Load_Xml_Text(""));
}

TEST(XmlDocTest, ElementTextOnlyForASingleText) {
    auto doc = gx::Load_Xml_Text("<r><t> 1 </t><e/><n><x/></n><B>b</B><s> </s></r>");
    ASSERT_TRUE(doc);
    const auto root = gx::Document_Root(**doc);
    EXPECT_EQ(gx::Child_Text(root, "t"), " 1 ");
    EXPECT_EQ(gx::Child_Text(root, "e"), "");
    EXPECT_EQ(gx::Child_Text(root, "s"), " ");
    EXPECT_FALSE(gx::Child_Text(root, "n"));
    EXPECT_FALSE(gx::Child_Text(root, "b")); // names are case-sensitive
    EXPECT_FALSE(gx::Child_Text(root, "missing"));
}

// A comment or a processing instruction beside (or instead of) the text makes the content
// something other than a single text: the value counts as missing, as for nested elements.
TEST(XmlDocTest, CommentsAndInstructionsInsideAnElementMakeItMissing) {
    for (const char *content : {"<k>1<!--c--></k>", "<k><!--c-->1</k>", "<k>1<?pi x?></k>",
                                "<k><?pi x?></k>", "<k><!--c--></k>", "<k>1<!--c-->2</k>"}) {
        auto doc = gx::Load_Xml_Text(std::string("<r>") + content + "</r>");
        ASSERT_TRUE(doc) << content;
        EXPECT_FALSE(gx::Child_Text(gx::Document_Root(**doc), "k")) << content;
    }
    auto cdata = gx::Load_Xml_Text("<r><k><![CDATA[a<b]]></k></r>");
    ASSERT_TRUE(cdata);
    EXPECT_EQ(gx::Child_Text(gx::Document_Root(**cdata), "k"), "a<b");
}

TEST(XmlDocTest, AttributesDistinguishMissingFromEmpty) {
    auto doc = gx::Load_Xml_Text("<row a=\"\" b=\"x\"/>");
    ASSERT_TRUE(doc);
    const auto row = gx::Document_Root(**doc);
    EXPECT_EQ(gx::Attribute_Text(row, "a"), "");
    EXPECT_EQ(gx::Attribute_Text(row, "b"), "x");
    EXPECT_FALSE(gx::Attribute_Text(row, "c"));
}

TEST(XmlDocTest, WritesWithoutDeclarationOrIndentationAndVersionAfterRoot) {
    pugi::xml_document doc;
    auto root = doc.append_child("Root");
    gx::Append_Text_Element(root, "Key", "v & <w>");
    gx::Append_Text_Element(root, "Empty", "");
    gx::Append_Version_Comment(doc, "1.001");
    EXPECT_EQ(gx::Xml_To_String(doc),
              "<Root><Key>v &amp; &lt;w&gt;</Key><Empty/></Root><!--SW_VERSION = 1.001-->");
}

// What the tree writes for `text` as an attribute value and as an element's text.
struct TreeOutput {
    std::string attribute;
    std::string text;
};
TreeOutput Written_By_Tree(const std::string &text) {
    pugi::xml_document with_attribute;
    with_attribute.append_child("e").append_attribute("a").set_value(text.c_str());
    const std::string attribute = Xml_To_String(with_attribute); // <e a="..."/>
    pugi::xml_document with_text;
    with_text.append_child("e").append_child(pugi::node_pcdata).set_value(text.c_str());
    const std::string element = Xml_To_String(with_text); // <e>...</e>, or <e/> when empty
    return {attribute.substr(6, attribute.size() - 6 - 3),
            element == "<e/>" ? std::string() : element.substr(3, element.size() - 3 - 4)};
}

// Every writer of XML by hand escapes as the tree does, so a document reads back the same
// whichever way it was written: every byte value alone and between others, in both places.
TEST(XmlEscapeTest, EveryByteIsWrittenAsTheTreeWritesIt) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        all += c;
        for (const std::string &text : {std::string(1, c), "a" + std::string(1, c) + "b"}) {
            const TreeOutput tree = Written_By_Tree(text);
            EXPECT_EQ(Xml_Escaped(text, XmlPlace::Attribute), tree.attribute) << "byte " << byte;
            EXPECT_EQ(Xml_Escaped(text, XmlPlace::Text), tree.text) << "byte " << byte;
        }
    }
    const TreeOutput tree = Written_By_Tree(all);
    EXPECT_EQ(Xml_Escaped(all, XmlPlace::Attribute), tree.attribute);
    EXPECT_EQ(Xml_Escaped(all, XmlPlace::Text), tree.text);
    // The tree's texts end at a NUL; so does an escaped text.
    EXPECT_EQ(Xml_Escaped(std::string("a<\0b", 4), XmlPlace::Attribute), "a&lt;");
    // Appended after what is there.
    std::string out = "x=\"";
    Append_Xml_Escaped(out, "\"&\"", XmlPlace::Attribute);
    EXPECT_EQ(out, "x=\"&quot;&amp;&quot;");
}

TEST(AtomicWriteTest, ReplacesWholeAndLeavesNoTemporary) {
    const gx::test::TempDir dir("gx_atomic");
    const fs::path target = dir / "doc.xml";
    ASSERT_TRUE(gx::Write_File_Atomic(target, "old"));
    ASSERT_TRUE(gx::Write_File_Atomic(target, "new content"));
    EXPECT_EQ(*gx::Read_File_Bytes(target), "new content");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    // A target in a missing folder fails and reports it.
    const auto failed = gx::Write_File_Atomic(dir / "missing" / "x.xml", "x");
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.error().find("x.xml"), std::string::npos);
}

TEST(ReadFileTest, RefusesMissingAndOversizedFiles) {
    EXPECT_FALSE(gx::Read_File_Bytes("/nonexistent/file"));
    const gx::test::TempDir dir("gx_big_file");
    const fs::path path = dir / "big";
    { std::ofstream(path) << std::string(100, 'x'); }
    EXPECT_FALSE(gx::Read_File_Bytes(path, 99));
    EXPECT_TRUE(gx::Read_File_Bytes(path, 100));
}

// What every XML 1.0 reader refuses, as itself or as a character reference, is found; what
// the documents may hold (the three blanks, the C1 range, Latin-1 and beyond, references to
// them, entities) is not.
TEST(XmlDocTest, CharactersXml10DoesNotAllowAreFound) {
    const struct {
        std::string document;
        std::optional<char32_t> forbidden;
    } cases[] = {
        {"<a b=\"&#9;&#10;&#13;&#x9;&amp;&lt;\">\t\n\r&gt;</a>", std::nullopt},
        {"<a>\xC2\x80\xC2\x9F\xC3\xBF\xC4\x80\xF0\x9F\x98\x80&#x80;&#255;&#1114111;</a>",
         std::nullopt},
        {"<a>Joe&#25;s</a>", 0x19},
        {"<a b=\"&#x1C;\"/>", 0x1C},
        {"<a b=\"&#X1C;&#0;\"/>", 0},
        {"<a>\x01</a>", 0x01},
        {"<a>&#xFFFE;</a>", 0xFFFE},
        {"<a>&#xD800;</a>", 0xD800},
        {"<a>&#1114112;</a>", 0x110000},
        {"<a>\xFF</a>", 0xFFFD}, // not UTF-8
    };
    for (const auto &c : cases)
        EXPECT_EQ(gx::Xml10_Forbidden_Character(c.document), c.forbidden) << c.document;
}

} // namespace
