#include "common/json_text.h"
#include "common/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PrintableCase {
    const char *what;
    std::string text;
    std::string printable;
};

TEST(PrintableTextTest, NothingThatActsOnTheTerminalPassesOrdinaryTextStaysReadable) {
    // Literals are split wherever the next character is a hex digit, because a \x escape would
    // otherwise swallow it. Texts holding NUL are built with an explicit length so the literal is
    // not cut short.
    const PrintableCase cases[] = {
        {"plain", "Plant 1 / bank1.bin", "Plant 1 / bank1.bin"},
        {"empty", "", ""},
        {"accented and other scripts",
         "Temp\xC3\xA9rature \xE6\xB8\xA9\xE5\xBA\xA6 \xF0\x9F\x94\xA5",
         "Temp\xC3\xA9rature \xE6\xB8\xA9\xE5\xBA\xA6 \xF0\x9F\x94\xA5"},
        {"a replacement character that was in the text", "a\xEF\xBF\xBD" "b",
         "a\xEF\xBF\xBD" "b"},
        {"a forged line", "GW-1\n  ParGen.xml: changed", "GW-1\\n  ParGen.xml: changed"},
        {"tab and carriage return", "a\tb\rc", "a\\tb\\rc"},
        {"a colour escape", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"a title escape ended by BEL", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"NUL, backspace and DEL", std::string("a\0b\bc\x7F", 6), "a\\x00b\\x08c\\x7f"},
        {"C1 controls in UTF-8 (CSI, NEL)", "a\xC2\x9B" "31mb\xC2\x85" "c", "a\\u009b31mb\\u0085c"},
        {"line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u2028b\\u2029"},
        {"bidirectional controls", "x\xE2\x80\xAE" "gnp.exe\xE2\x81\xA6",
         "x\\u202egnp.exe\\u2066"},
        {"malformed bytes", "a\xFF\x9B" "b\xC3", "a\\xff\\x9bb\\xc3"},
        {"an overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
        {"a backslash and quotes stay", "C:\\dir \"x\"", "C:\\dir \"x\""},
    };
    for (const PrintableCase &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string printable = gx::Printable(c.text);
        EXPECT_EQ(printable, c.printable);
        // Every output byte is checked on its own, independent of the expected string, so a
        // control byte slipped into an expectation still fails. Bytes from 0x80 up pass through
        // the unsigned cast.
        for (const char byte : printable)
            EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F);
    }
}

TEST(PrintableTextTest, QuotedTextEscapesItsQuotesAndBackslashes) {
    EXPECT_EQ(gx::Printable_Quoted(""), "\"\"");
    EXPECT_EQ(gx::Printable_Quoted(" a "), "\" a \"");
    // Traced: each quote becomes backslash-quote, the literal backslash is doubled, the real final
    // newline becomes backslash-n, and the whole text is wrapped in quotes.
    EXPECT_EQ(gx::Printable_Quoted("say \"hi\"\\n\n"), "\"say \\\"hi\\\"\\\\n\\n\"");
    EXPECT_EQ(gx::Printable_Quoted("\xC3\xA8\x1b"), "\"\xC3\xA8\\x1b\"");
}

TEST(PrintableTextTest, AMessageKeepsItsOwnLineBreaksOnly) {
    // Only the newline survives raw; the escape byte and the final carriage return are escaped as
    // Printable would.
    EXPECT_EQ(gx::Printable_Lines("Error!\n/tmp/a\x1b[2J.xml cannot be read\r"),
              "Error!\n/tmp/a\\x1b[2J.xml cannot be read\\r");
    EXPECT_EQ(gx::Printable_Lines("\n\n"), "\n\n");
    EXPECT_EQ(gx::Printable_Lines(""), "");
}

// The JSON of scripts: valid UTF-8 whatever the bytes, and nothing that acts on a terminal.
TEST(JsonTextTest, EveryTextIsValidEscapedJson) {
    const PrintableCase cases[] = {
        {"plain and accented", "Salle \xC3\xA9t\xC3\xA9", "\"Salle \xC3\xA9t\xC3\xA9\""},
        {"quote, backslash, short escapes", "\"\\\n\r\t", "\"\\\"\\\\\\n\\r\\t\""},
        {"other controls", std::string("\x1b[2J\0\x7F", 6), "\"\\u001b[2J\\u0000\\u007f\""},
        {"C1 and separators", "\xC2\x9B\xE2\x80\xA8", "\"\\u009b\\u2028\""},
        {"malformed bytes", "a\xFF\xC3", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const PrintableCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Unlike Printable, malformed bytes are replaced rather than shown as \x escapes, which
        // keeps the result valid UTF-8.
        EXPECT_EQ(gx::Json_String(c.text), c.printable);
    }
}

} // namespace
