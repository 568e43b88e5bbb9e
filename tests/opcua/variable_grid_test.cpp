/*
 * Tests the OPC UA variable grid: its size, column titles and lists, a round trip of a variable
 * table through Put_OPC_UA_Table and Get_OPC_UA_Table, and pasting rows. Check_Grid_Copy_Row fills
 * a RowClipboard, and Paste_OPC_UA_Row writes that clipboard into a target row. The paste talks to
 * the user through a RowQuestions object. ScriptedQuestions records every error and confirm text
 * number and gives one fixed answer, so a test can check which messages a paste raised.
 */
#include "opcua/variable_grid.h"

#include "text/text_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace gx;

// Scripted answers to the row operations' messages.
class ScriptedQuestions : public RowQuestions {
public:
    // The one answer is returned by every confirm call, so one object answers a whole test the
    // same way.
    explicit ScriptedQuestions(bool answer) : m_answer(answer) {}
    // Text numbers are kept in call order, so a test can compare the whole vector with the
    // messages it expects.
    void error(int text_number) override { errors.push_back(text_number); }
    bool confirm(int text_number) override {
        questions.push_back(text_number);
        return m_answer;
    }
    std::vector<int> errors;
    std::vector<int> questions;

private:
    bool m_answer;
};

// SetUp gives each test default texts and a new grid, so no cell text or read-only state carries
// over between tests.
class OpcUaGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        Texts().Fill_Default_Texts();
        m_grid = Make_OPC_UA_Grid();
    }
    // Type_Row does what a user's type choice does: it writes the Type cell, then VarSetLength
    // applies that type's Length and Length editability to the same row.
    void Type_Row(int number, const char *type) {
        m_grid.Set_Text(number, kOpcUaColType, type);
        VarSetLength(m_grid, number, type);
    }
    CheckGrid m_grid;
};

TEST_F(OpcUaGridTest, ShapeTitlesAndLists) {
    // Rows run from 1 to 250 and columns from 0 to 7, so Last_Row and Last_Column are inclusive
    // indexes, and the title loop below runs to 7.
    EXPECT_EQ(m_grid.Last_Row(), 250);
    EXPECT_EQ(m_grid.Last_Column(), 7);
    const std::vector<std::string> titles = {"N",      "Enable", "Type", "Position",
                                             "Length", "Name",   "R/W",  "Mnemonic"};
    for (int column = 0; column <= 7; ++column)
        EXPECT_EQ(m_grid.Title(column), titles[static_cast<std::size_t>(column)]);
    EXPECT_EQ(m_grid.Column(kOpcUaColEnable).kind, ColumnKind::Check);
    EXPECT_EQ(m_grid.Column(kOpcUaColType).kind, ColumnKind::List);
    ASSERT_TRUE(m_grid.Column(kOpcUaColType).items);
    // There are 13 type names, one for each type whose length rule the table tests list.
    EXPECT_EQ(m_grid.Column(kOpcUaColType).items->size(), 13u);
    ASSERT_TRUE(m_grid.Column(kOpcUaColReadWrite).items);
    EXPECT_EQ(*m_grid.Column(kOpcUaColReadWrite).items, (ListItems{"Read Only", "Read/Write"}));
    EXPECT_EQ(m_grid.Column(kOpcUaColReadWrite).hint,
              "Select the access of Var, Read Only or Read/Write for OPC UA Server Variable");
    // Checking the first and the last row shows that every row starts with a ticked Enable check
    // cell and an editable Length.
    for (int number : {1, 250}) {
        EXPECT_TRUE(m_grid.Is_Check(number, kOpcUaColEnable));
        EXPECT_TRUE(m_grid.Is_Checked(number, kOpcUaColEnable));
        EXPECT_FALSE(m_grid.Is_Read_Only(number, kOpcUaColLength));
    }
}

TEST_F(OpcUaGridTest, TableRoundTripsThroughTheGrid) {
    OpcUaVariableTable table;
    Reset(table);
    // Row 1 gets an unticked Enable and a read-only Length, and row 250 gets the opposite. Row 2
    // keeps Reset's defaults, so the comparison also covers an untouched row.
    table.row(1) = {false, "Int64", "8", "8", "n", "Read Only", "m", true};
    table.row(250) = {true, "String", "1", "32", "s", "Read/Write", "", false};
    Put_OPC_UA_Table(m_grid, table);
    const OpcUaVariableTable back = Get_OPC_UA_Table(m_grid);
    for (int number : {1, 2, 250}) {
        const OpcUaVariable &a = table.row(number);
        const OpcUaVariable &b = back.row(number);
        // std::tie compares all eight fields in one expectation, and the streamed number names the
        // row that differs.
        EXPECT_EQ(std::tie(a.Enable, a.Type, a.Position, a.Length, a.Name, a.ReadWrite, a.Mnemonic,
                           a.Length_Read_Only),
                  std::tie(b.Enable, b.Type, b.Position, b.Length, b.Name, b.ReadWrite, b.Mnemonic,
                           b.Length_Read_Only))
            << number;
    }
}

TEST_F(OpcUaGridTest, PasteKeepsThePastedLengthAndSetsItsEditability) {
    m_grid.Set_Text(3, kOpcUaColType, "String");
    VarSetLength(m_grid, 3, "String");
    // Length is written after VarSetLength, so the copied row holds 32 instead of String's default
    // length of 10.
    m_grid.Set_Text(3, kOpcUaColLength, "32");
    m_grid.Set_Checked(3, kOpcUaColEnable, false);
    RowClipboard clipboard;
    Check_Grid_Copy_Row(m_grid, 3, clipboard);

    // Into an empty row whose Length was read-only from an earlier type: no question, Length
    // stays 32 and becomes editable.
    m_grid.Set_Read_Only(5, kOpcUaColLength, true);
    ScriptedQuestions none(true);
    // The true argument says that something was copied. The call below passes false and gets
    // kTextCopyBeforePaste instead.
    ASSERT_TRUE(Paste_OPC_UA_Row(m_grid, 5, true, none, clipboard));
    EXPECT_TRUE(none.questions.empty());
    EXPECT_EQ(m_grid.Text(5, kOpcUaColLength), "32");
    EXPECT_FALSE(m_grid.Is_Read_Only(5, kOpcUaColLength));
    EXPECT_FALSE(m_grid.Is_Checked(5, kOpcUaColEnable));

    // A fixed-length type pasted makes Length read-only but keeps the copied text.
    Type_Row(7, "Int16");
    m_grid.Set_Text(7, kOpcUaColLength, "99");
    // Copying row 7 replaces the String row that was in the clipboard before.
    Check_Grid_Copy_Row(m_grid, 7, clipboard);
    ASSERT_TRUE(Paste_OPC_UA_Row(m_grid, 9, true, none, clipboard));
    EXPECT_EQ(m_grid.Text(9, kOpcUaColLength), "99");
    EXPECT_TRUE(m_grid.Is_Read_Only(9, kOpcUaColLength));
}

TEST_F(OpcUaGridTest, PasteIntoAUsedRowAsksAndNoChangesNothing) {
    Type_Row(1, "Float");
    RowClipboard clipboard;
    Check_Grid_Copy_Row(m_grid, 1, clipboard);
    Type_Row(2, "String");
    m_grid.Set_Text(2, kOpcUaColName, "keep");
    // This snapshot of row 2 is taken before the refused paste, so the test can show that nothing
    // in the row changed.
    const OpcUaVariable before = Get_OPC_UA_Row(m_grid, 2);

    ScriptedQuestions no(false);
    // Row 2 already holds a type, so the paste asks kTextRowAlreadyUsed. The scripted false answer
    // makes it return false without writing anything.
    EXPECT_FALSE(Paste_OPC_UA_Row(m_grid, 2, true, no, clipboard));
    EXPECT_EQ(no.questions, std::vector<int>{kTextRowAlreadyUsed});
    const OpcUaVariable after = Get_OPC_UA_Row(m_grid, 2);
    EXPECT_EQ(after.Type, before.Type);
    EXPECT_EQ(after.Length, before.Length);
    EXPECT_EQ(after.Name, "keep");
    // String left Length editable, so this shows that the refused paste did not apply Float's
    // read-only Length.
    EXPECT_FALSE(after.Length_Read_Only);

    ScriptedQuestions nothing_copied(true);
    // With the copied flag false, the paste fails with an error and asks nothing, even though the
    // clipboard holds a row and the answers would say yes.
    EXPECT_FALSE(Paste_OPC_UA_Row(m_grid, 4, false, nothing_copied, clipboard));
    EXPECT_EQ(nothing_copied.errors, std::vector<int>{kTextCopyBeforePaste});
}

} // namespace
