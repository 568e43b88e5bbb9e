/*
 * Tests the DMX default-value tables: Load reads the channel count from ParGen.xml and the rows
 * from DMX_Default_Values.xml in a temporary project folder, Row_Count follows the channel count,
 * and Document_Text keeps surplus rows until Drop_Surplus_Rows. Parameterised cases cover channel
 * counts that fall back to 512 with a note, and default values that Controllo_dati accepts or
 * rejects.
 */
#include "dmx/dmx_default_values.h"

#include "common/file_io.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using D = DMXDefaultValueTables;

class DmxTest : public ::testing::Test {
protected:
    // Fills the default texts so that Text and Text_Format return the messages the checks compare
    // against.
    void SetUp() override { Texts().Fill_Default_Texts(); }
    void Write(const std::string &name, const std::string &text) {
        ASSERT_TRUE(Write_File_Atomic(dir / name, text).ok());
    }
    void Channels(const std::string &count) {
        Write("ParGen.xml",
              "<Par_Gen><DMX_Num_Channels>" + count + "</DMX_Num_Channels></Par_Gen>");
    }
    // A default-value document of `rows` rows, row k holding the value k.
    void Values(int rows) {
        std::string text = "<DMX_Default_Values>";
        for (int k = 1; k <= rows; ++k)
            text += "<Row Default_Value=\"" + std::to_string(k) + "\" Mnemonic=\"c" +
                    std::to_string(k) + "\"/>";
        Write("DMX_Default_Values.xml", text + "</DMX_Default_Values><!--SW_VERSION = 1.000-->");
    }
    static int Row_Elements(const std::string &document) {
        int count = 0;
        // Counts occurrences of "<Row " with its space, resuming one character after each hit; a
        // row written as <Row/> would not be counted.
        for (std::size_t at = document.find("<Row "); at != std::string::npos;
             at = document.find("<Row ", at + 1))
            ++count;
        return count;
    }
    // Declared before dir, which is initialised from it in declaration order.
    const test::TempDir m_temp{"gx_dmx"};
    const fs::path dir = m_temp.path();
};

TEST_F(DmxTest, ChannelCountSizesTheTableAndLaterRowsAreKeptUntilDropped) {
    Channels("16");
    Values(20);
    D tables;
    ASSERT_TRUE(tables.Load(ProjectContext(dir)).ok());
    EXPECT_EQ(tables.Row_Count(0), 16);
    // Rows are 1-based: row 16, the last, holds the value 16.
    EXPECT_EQ(tables.Cell(0, 16, D::kDefaultValue), "16");
    EXPECT_EQ(tables.Surplus_Rows(0), 4); // the window tells at show and asks at OK
    EXPECT_TRUE(tables.Show_Notes().empty());
    EXPECT_EQ(Row_Elements(tables.Document_Text()), 20);
    tables.Drop_Surplus_Rows(); // the user's No at OK
    EXPECT_EQ(Row_Elements(tables.Document_Text()), 16);
}

TEST_F(DmxTest, ShortDocumentLeavesTheOtherChannelsAtZero) {
    Channels("100");
    Values(10);
    D tables;
    ASSERT_TRUE(tables.Load(ProjectContext(dir)).ok());
    EXPECT_EQ(tables.Row_Count(0), 100);
    EXPECT_EQ(tables.Cell(0, 10, D::kDefaultValue), "10");
    // Rows 11 to 100 had no element and load as 0, while column 0 holds the row number;
    // Document_Text then writes all 100 rows.
    EXPECT_EQ(tables.Cell(0, 11, D::kDefaultValue), "0");
    EXPECT_EQ(tables.Cell(0, 100, D::kDefaultValue), "0");
    EXPECT_EQ(tables.Cell(0, 100, 0), "100");
    EXPECT_EQ(Row_Elements(tables.Document_Text()), 100);
}

struct CountCase {
    const char *name;
    const char *param; // nullptr: no parameter document
    int rows;
    int note; // -1: no note
};

class DmxChannelCountTest : public DmxTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(DmxChannelCountTest, UnusableCountsGive512WithANote) {
    // With no ParGen.xml written, the count falls back to 512 without a note.
    if (GetParam().param != nullptr)
        Channels(GetParam().param);
    D tables;
    ASSERT_TRUE(tables.Load(ProjectContext(dir)).ok());
    EXPECT_EQ(tables.Row_Count(0), GetParam().rows);
    if (GetParam().note < 0) {
        EXPECT_TRUE(tables.Show_Notes().empty());
        return;
    }
    ASSERT_EQ(tables.Show_Notes().size(), 1u);
    // 4120 is formatted with the fallback 512 alone; 4121 with the parsed value, then 512 twice.
    // stoll runs only for the 4121 cases, whose texts all parse.
    const std::string expected = GetParam().note == 4120
                                     ? Text_Format(4120, {512})
                                     : Text_Format(4121, {std::stoll(GetParam().param), 512, 512});
    EXPECT_EQ(tables.Show_Notes()[0], expected);
}

// Hex text is read as a number (0x20 is 32); text that is not a number, or 99999999999, beyond 32
// bits, gets 4120; 0, -5 and 100000 are refused with 4121. Each instance is named after
// CountCase::name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DmxChannelCountTest,
    ::testing::Values(CountCase{"NoParameters", nullptr, 512, -1}, CountCase{"Hex", "0x20", 32, -1},
                      CountCase{"One", "1", 1, -1}, CountCase{"NotANumber", "abc", 512, 4120},
                      CountCase{"Zero", "0", 512, 4121}, CountCase{"Negative", "-5", 512, 4121},
                      CountCase{"HundredThousand", "100000", 512, 4121},
                      CountCase{"Beyond32Bits", "99999999999", 512, 4120}),
    [](const auto &info) { return std::string(info.param.name); });

struct ValueCase {
    const char *value;
    bool passes;
};

class DmxValueTest : public DmxTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(DmxValueTest, DefaultValueIsAByte) {
    Channels("4");
    D tables;
    ASSERT_TRUE(tables.Load(ProjectContext(dir)).ok());
    // Row 3 of the four loaded rows gets the case's text in the default-value column.
    tables.Set_Cell(0, 3, D::kDefaultValue, GetParam().value);
    const auto failure = tables.Controllo_dati();
    if (GetParam().passes) {
        EXPECT_FALSE(failure);
        return;
    }
    ASSERT_TRUE(failure);
    // The failure message puts the row number, 3, between texts 3211 and 3212.
    EXPECT_EQ(failure->message, Text(3211) + "3" + Text(3212));
}

// 255 and 0x10 pass; 256, empty text, a negative value and trailing letters fail.
INSTANTIATE_TEST_SUITE_P(Cases, DmxValueTest,
                         ::testing::Values(ValueCase{"255", true}, ValueCase{"0x10", true},
                                           ValueCase{"256", false}, ValueCase{"", false},
                                           ValueCase{"-1", false}, ValueCase{"12a", false}));

TEST_F(DmxTest, MissingAttributesLoadTheirDefaults) {
    Channels("2");
    Write("DMX_Default_Values.xml",
          "<DMX_Default_Values><Row Mnemonic=\"x\"/><Row Default_Value=\"7\"/>"
          "</DMX_Default_Values>");
    D tables;
    ASSERT_TRUE(tables.Load(ProjectContext(dir)).ok());
    // Row 1 lacks Default_Value and loads 0; row 2 lacks Mnemonic and loads empty text. Both come
    // back in Document_Text with the attribute written out and the version comment appended.
    EXPECT_EQ(tables.Cell(0, 1, D::kDefaultValue), "0");
    EXPECT_EQ(tables.Cell(0, 2, D::kMnemonic), "");
    EXPECT_EQ(tables.Document_Text(),
              "<DMX_Default_Values><Row Default_Value=\"0\" Mnemonic=\"x\"/><Row "
              "Default_Value=\"7\" Mnemonic=\"\"/></DMX_Default_Values><!--SW_VERSION = 1.000-->");
}

} // namespace
} // namespace gx
