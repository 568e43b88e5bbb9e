#include "common/text_util.h"
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TrimTest, RemovesBlanksAndControlsOnly) {
    EXPECT_EQ(gx::Trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(gx::Trim("\x01x\x1f"), "x");
    EXPECT_EQ(gx::Trim("   "), "");
    EXPECT_EQ(gx::Trim("\xC2\xB6 "), "\xC2\xB6"); // a multi-byte character is never cut
}

TEST(FindNameTest, FindsTheFirstExactName) {
    constexpr std::string_view names[] = {"Int16", "Int32", "", "UInt32", "Int32"};
    EXPECT_EQ(gx::Find_Name(names, "Int16"), 0u);
    EXPECT_EQ(gx::Find_Name(names, "Int32"), 1u);
    EXPECT_EQ(gx::Find_Name(names, ""), 2u);
    EXPECT_EQ(gx::Find_Name(names, "UInt32"), 3u);
    for (const std::string_view other : {"int32", "Int3", "Int322", "Jnt32", " Int32"})
        EXPECT_EQ(gx::Find_Name(names, other), std::size(names)) << other;
}

TEST(SplitLinesTest, AcceptsEveryLineEnd) {
    const std::vector<std::string> expected = {"a", "b", "c", "", "d"};
    EXPECT_EQ(gx::Split_Lines("a\r\nb\nc\r\rd"), expected);
    EXPECT_EQ(gx::Split_Lines("a\n"), std::vector<std::string>{"a"});
}

TEST(Utf8Test, CountsCodePoints) {
    EXPECT_EQ(gx::Utf8_Length("abc"), 3u);
    EXPECT_EQ(gx::Utf8_Length("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"), 3u); // ä € 😀
    EXPECT_EQ(gx::Utf8_Left("\xC3\xA4" "bc", 2), "\xC3\xA4" "b");
    EXPECT_EQ(gx::Utf8_Length("\xFF\xFE"), 2u); // malformed bytes count one each
}

TEST(Utf8Test, LowBytesKeepsLowEightBits) {
    EXPECT_EQ(gx::Low_Bytes("A\xC3\xA4\xE2\x82\xAC"), std::string("A\xE4\xAC"));
    EXPECT_EQ(gx::Low_Bytes("plain text"), "plain text");
}

TEST(DecodeTextFileTest, ByteOrderMarksAndCodePage) {
    EXPECT_EQ(gx::Decode_Text_File("\xEF\xBB\xBFST\xC3\xA4"), "ST\xC3\xA4");
    EXPECT_EQ(gx::Decode_Text_File(std::string("\xFF\xFE" "S\0\xE4\0", 6)), "S\xC3\xA4");
    EXPECT_EQ(gx::Decode_Text_File(std::string("\xFE\xFF\0S\0\xE4", 6)), "S\xC3\xA4");
    EXPECT_EQ(gx::Decode_Text_File("S\xE4\x80x\xB6"), "S\xC3\xA4\xE2\x82\xACx\xC2\xB6");
    EXPECT_EQ(gx::Decode_Text_File("S\xC3\xA4\xC2\xB6"), "S\xC3\xA4\xC2\xB6"); // UTF-8 without mark
    // surrogate pair in UTF-16 LE, and an odd trailing byte dropped
    EXPECT_EQ(gx::Decode_Text_File(std::string("\xFF\xFE\x3D\xD8\x00\xDE\x41", 7)),
              "\xF0\x9F\x98\x80");
}

// Malformed bytes after a UTF-8 mark become U+FFFD each, as decoding and encoding again gives;
// decoded a part at a time, every encoding gives the whole text's decoding whatever the part
// size (no character split between parts), and UTF-8 is one part that copies nothing.
TEST(DecodeTextFileTest, PartsJoinToTheWholeDecoding) {
    using namespace std::string_literals;
    const std::string cases[] = {
        "\xEF\xBB\xBF" "a\xC3\xA4\xE9z\xE2\x82\xAC\xF0\x9F\x98\x80!", // mark, a 1252 byte, 2-4 byte sequences
        "\xEF\xBB\xBF" "\xEF\xBF\xBD\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\x80\x80\x80\x80\xE2\x82", // overlong, surrogate, beyond U+10FFFF, stray continuations, cut
        "\xEF\xBB\xBF" "plain",
        "plain \xC3\xA4",
        "S\xE4\x80 caf\xE9\r\n\x9C",
        "\xFF\xFE" "S\0\xE4\0\x3D\xD8\x00\xDE" "A\0\x3D\xD8" "B\0\x00\xDC"s, // pairs, lone halves
        "\xFE\xFF" "\0S\xD8\x3D\xDE\x00\0A\0"s, // big endian, odd last byte
        "",
    };
    for (const std::string &bytes : cases) {
        const std::string whole = gx::Decode_Text_File(bytes);
        if (bytes.starts_with("\xEF\xBB\xBF"))
            EXPECT_EQ(whole, gx::Utf8_Encode(gx::Utf8_Decode(std::string_view(bytes).substr(3))));
        for (const std::size_t part_size : {1, 2, 3, 4, 5, 7, 64}) {
            std::string joined;
            std::vector<const char *> starts;
            gx::For_Each_Decoded_Part(bytes, part_size, [&](std::string_view part) {
                joined += part;
                starts.push_back(part.data());
            });
            EXPECT_EQ(joined, whole) << ::testing::PrintToString(bytes) << " in parts of "
                                     << part_size;
            const std::string_view utf8 = std::string_view(bytes).substr(
                bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
            if (gx::Is_Valid_Utf8(bytes) && !bytes.starts_with("\xFF\xFE") &&
                !bytes.starts_with("\xFE\xFF")) {
                ASSERT_EQ(starts.size(), 1u) << ::testing::PrintToString(bytes);
                EXPECT_EQ(starts[0], utf8.data()); // a view of the bytes themselves
            }
        }
    }
}

// Line by line, a file reads as its whole text decoded and then split: every encoding, every
// line end, malformed bytes next to a line end, an odd trailing byte.
TEST(DecodeTextFileTest, LineByLineEqualsWholeText) {
    using namespace std::string_literals;
    const std::string cases[] = {
        "",
        "one line",
        "a\r\nb\nc\r\rd\n",
        "S\xE4\r\n\x80x\n\xB6",                  // Windows-1252: one bad byte decides
        "S\xC3\xA4\n\xC2\xB6\r\n",                 // UTF-8 without mark
        "\xEF\xBB\xBF" "a\xC3\nb\xE2\x82\r\nc",       // marked UTF-8, cut sequences repaired
        "\xEF\xBB\xBF",                            // the mark alone
        "\xFF\xFE" "a\0\r\0\n\0\xE4\0\r\0\r\0" "b\0"s,  // UTF-16 LE, every line end
        "\xFE\xFF\0a\0\n\xD8\x3D\0\n\xDE\0\0z\x41"s, // UTF-16 BE, split surrogates, odd byte
        "\xFF\xFE\x3D\xD8\x00\xDE\n\0"s,         // a surrogate pair before a line end
    };
    for (const std::string &bytes : cases) {
        std::vector<std::string> lines;
        gx::For_Each_Decoded_Line(bytes, [&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, gx::Split_Lines(gx::Decode_Text_File(bytes))) << ::testing::PrintToString(bytes);
    }
}

} // namespace
