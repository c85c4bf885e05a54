// The XML writer: the names and characters XML allows, the exact text written, and saves that never show half a file.
#include "engine/files/XmlWriter.h"

#include <string>
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Checks the two predicates for names and text on tables, then drives a writer through whole
// documents. StartElement and EndElement nest, Element writes a leaf, and ToString or Save gives
// the text built so far. Calls that break a rule return an error and leave the writer usable,
// which the refusal test relies on as it goes on with the same writer.
struct NameCase {
    const char* name;
    bool valid;
};

class XmlNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(XmlNameTest, NameRulesOfXml) { EXPECT_EQ(engine::IsXmlName(GetParam().name), GetParam().valid) << GetParam().name; }

// Stricter than XML 1.0 at one point: the colon, which XML keeps for namespace prefixes, is
// refused. The last two names are not UTF-8: one starts with a byte that never occurs in it, the
// other ends inside a character.
INSTANTIATE_TEST_SUITE_P(Names, XmlNameTest,
                         ::testing::Values(NameCase{"Id", true}, NameCase{"_Tag", true}, NameCase{"GradeValue2", true},
                                           NameCase{"a-b.c", true}, NameCase{"이름", true}, NameCase{"Name이름", true},
                                           NameCase{"", false}, NameCase{"1Bad", false}, NameCase{"Bad(Name)", false},
                                           NameCase{"a b", false}, NameCase{"-a", false}, NameCase{"a:b", false},
                                           NameCase{"a&b", false}, NameCase{"\xff\xfe", false},
                                           NameCase{"a\xc3", false}));

struct TextCase {
    const char* label;
    // A std::string and not a pointer, so that the nul case can carry its zero byte:
    // std::string("a\0b", 3) has three characters, where a C string would end after the first.
    std::string text;
    bool valid;
};

class XmlTextTest : public ::testing::TestWithParam<TextCase> {};

// Judges characters only. "<a & b>" is valid here because markup is escaped later, when the writer
// puts the text out.
TEST_P(XmlTextTest, CharacterRulesOfXml) { EXPECT_EQ(engine::IsXmlText(GetParam().text), GetParam().valid); }

// The bytes ED A0 80 would be U+D800, half of a surrogate pair, and C0 AF spells a slash in two
// bytes instead of one. EF BF BE is well-formed UTF-8 for U+FFFE, but XML excludes that character.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlTextTest,
    ::testing::Values(TextCase{"plain", "abc", true}, TextCase{"markup", "<a & b>", true},
                      TextCase{"korean", "검 방패", true}, TextCase{"tab_newline", "a\tb\nc\r", true},
                      TextCase{"control", std::string("a\x01"), false}, TextCase{"nul", std::string("a\0b", 3), false},
                      TextCase{"bad_utf8", "\xc3\x28", false}, TextCase{"surrogate", "\xed\xa0\x80", false},
                      TextCase{"overlong", "\xc0\xaf", false}, TextCase{"fffe", "\xef\xbf\xbe", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(XmlWriterTest, WritesDeclarationIndentedElementsAndEscapedText) {
    engine::XmlWriter writer;
    ASSERT_TRUE(writer.StartElement("rows"));
    ASSERT_TRUE(writer.StartElement("row"));
    ASSERT_TRUE(writer.Element("Id", "1"));
    // Quotes stay as they are, since they need escaping only inside attribute values.
    ASSERT_TRUE(writer.Element("Name", "<a&b> \"q\""));
    ASSERT_TRUE(writer.Element("Empty", ""));
    // EndElement takes no name and closes the innermost open element: first row, then rows.
    writer.EndElement();
    writer.EndElement();
    EXPECT_EQ(writer.ToString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<rows>\n"
              "  <row>\n"
              "    <Id>1</Id>\n"
              "    <Name>&lt;a&amp;b&gt; \"q\"</Name>\n"
              "    <Empty />\n"
              "  </row>\n"
              "</rows>\n");
}

TEST(XmlWriterTest, RefusesBadNamesBadTextAndASecondRoot) {
    engine::XmlWriter writer;
    // A refused root does not use up the document's single root, so "rows" can still be opened
    // next.
    EXPECT_FALSE(writer.StartElement("1rows"));
    ASSERT_TRUE(writer.StartElement("rows"));
    const auto badName = writer.Element("Bad(Name)", "x");
    ASSERT_FALSE(badName);
    EXPECT_NE(badName.Error().find("Bad(Name)"), std::string::npos);
    EXPECT_FALSE(writer.Element("Ctl", std::string("\x02")));
    EXPECT_EQ(writer.Depth(), 1u);  // a refused element leaves nothing open behind
    writer.EndElement();
    EXPECT_FALSE(writer.StartElement("again"));
    // None of the refused elements leaves a trace, so rows ends up empty and is written in the
    // short form.
    EXPECT_EQ(writer.ToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rows />\n");
}

TEST(XmlWriterTest, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
    const auto folder = std::filesystem::temp_directory_path() / (std::string("xml_writer_save_test-") + std::to_string(::getpid()));
    // Process ids are reused, and a file left from an earlier run would upset the count of files
    // below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto path = folder / "Item.xml";
    { std::ofstream(path) << "old content that is longer than the new one"; }
    engine::XmlWriter writer;
    ASSERT_TRUE(writer.StartElement("rows"));
    // The root is still open here. Save must write the same text that ToString gives at this
    // point.
    ASSERT_TRUE(writer.Save(path));
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, writer.ToString());
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    // One entry means the target alone: a temporary file left beside it would make two.
    EXPECT_EQ(files, 1u);
    // Save does not create the missing parent folder but returns an error that names the target.
    const auto refused = writer.Save(folder / "missing" / "Item.xml");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("Item.xml"), std::string::npos);
    std::filesystem::remove_all(folder);
}

} // namespace
