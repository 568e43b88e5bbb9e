#include "text/text_fit.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gx {
namespace {

// The lookups search the generated tables by halves: both must be in ascending order, without
// duplicates, with widths that make sense.
TEST(TextFit, GeneratedTablesAreOrderedAndPlausible) {
    const auto rooms = text_fit_data::Rooms();
    ASSERT_FALSE(rooms.empty());
    for (std::size_t k = 0; k < rooms.size(); ++k) {
        EXPECT_GE(rooms[k].text, 0);
        EXPECT_LT(rooms[k].text, TextTable::kSize);
        EXPECT_GE(rooms[k].width, 0) << rooms[k].text;
        EXPECT_LT(rooms[k].width, 2000) << rooms[k].text;
        if (k > 0) {
            EXPECT_LT(rooms[k - 1].text, rooms[k].text);
        }
    }
    const auto advances = text_fit_data::Advances();
    ASSERT_FALSE(advances.empty());
    for (std::size_t k = 0; k < advances.size(); ++k) {
        const auto code = static_cast<unsigned>(advances[k].code_point);
        EXPECT_GE(advances[k].bold, advances[k].regular) << code;
        if (k > 0) {
            EXPECT_LT(static_cast<unsigned>(advances[k - 1].code_point), code);
        }
    }
}

TEST(TextFit, RoomsOfTexts) {
    // The caption of the main window's "Set Communication" step: a fixed button that elides.
    const std::optional<TextRoom> step = Text_Room(20);
    ASSERT_TRUE(step.has_value());
    EXPECT_GT(step->width, 100);
    EXPECT_TRUE(step->elides);
    EXPECT_EQ(step->lines, 2); // a step button breaks its caption at a blank
    EXPECT_EQ(Control_Width(20), step->width);
    // A message ("Error! Project not Valid") is shown by no control of fixed size.
    EXPECT_EQ(Text_Room(18), std::nullopt);
    for (int outside : {-1, TextTable::kSize, 100000})
        EXPECT_EQ(Control_Width(outside), std::nullopt) << outside;
}

// A text fits on one line, or on two when the control breaks it at a blank: the longest first
// line that fits, then the rest, which must fit too.
TEST(TextFit, TextsFitTheirRoom) {
    const std::string one = "Network";
    const int word = Estimated_Text_Width(one);
    const TextRoom single{word, 1, false, true};
    const TextRoom twice{word, 2, false, true};
    struct Case {
        std::string text;
        TextRoom room;
        bool fits;
    };
    const Case cases[] = {
        {one, single, true},
        {one + " " + one, single, false},
        {one + " " + one, twice, true},
        {one + " " + one + " " + one, twice, false}, // the second line is too wide
        {one + "s", twice, false},                   // no blank to break at
        {one + "s a", twice, false},                 // no first line fits
        {"a b " + one, twice, true},                 // "a b" / "Network"
        {one + "\n" + one, twice, true},             // lines of its own: the widest counts
        {"", single, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Text_Fits(c.text, c.room), c.fits) << c.text << " " << c.room.lines;
    EXPECT_FALSE(Text_Fits(one, TextRoom{word, 1, true, true})) << "bold is wider";
}

TEST(TextFit, EstimatedWidths) {
    EXPECT_EQ(Estimated_Text_Width(""), 0);
    const int a = Estimated_Text_Width("a");
    const int word = Estimated_Text_Width("Communication");
    EXPECT_GT(a, 0);
    // Advances are fractions of a pixel that add up before the sum is rounded up.
    EXPECT_LE(Estimated_Text_Width("aaaa"), 4 * a);
    EXPECT_GT(Estimated_Text_Width("aaaa"), 4 * (a - 1));
    // Lines: the widest one counts.
    EXPECT_EQ(Estimated_Text_Width("a\nCommunication\naa"), word);
    // Bold letters are wider; accented letters are measured as themselves.
    EXPECT_GT(Estimated_Text_Width("Communication", true), word);
    EXPECT_EQ(Estimated_Text_Width("\xC3\xA9"), Estimated_Text_Width("e")); // "é" as wide as "e"
    // A character outside the table counts as an "M".
    EXPECT_EQ(Estimated_Text_Width("\xE4\xB8\xAD"), Estimated_Text_Width("M")); // U+4E2D
}

} // namespace
} // namespace gx
