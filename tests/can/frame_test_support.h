#pragma once

#include "common/file_io.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "tables/rule_tables.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace gx::test {

// Cells of one row by document attribute: {{"COBID", "2047"}, {"Dim", "8"}}.
using RowCells = std::map<std::string, std::string>;

// Writes the cells into a row of table 0 (attributes the map does not name keep their text).
inline void Put(RuleTables &tables, int row, const RowCells &cells) {
    const RuleTableSchema &schema = tables.table_schema(0);
    for (const auto &[attribute, text] : cells) {
        const int column = schema.Column_Of(attribute);
        ASSERT_GE(column, 1) << attribute;
        tables.Set_Cell(0, row, column, text);
    }
}

// `base` with the cells of `changes` replaced.
inline RowCells With(RowCells base, const RowCells &changes) {
    for (const auto &[attribute, text] : changes)
        base[attribute] = text;
    return base;
}

inline const std::string &Cell(const RuleTables &tables, int row, const char *attribute) {
    return tables.Cell(0, row, tables.table_schema(0).Column_Of(attribute));
}

// The message of the first failure of the check, or "" when every rule passes.
inline std::string Check_Message(const RuleTables &tables) {
    const std::optional<CheckFailure> failure = tables.Controllo_dati();
    return failure ? failure->message : std::string();
}

// "Error row " + row + text (+ limit (+ suffix)) of a table, as its window shows it.
inline std::string Row_Message(int error_row_text, int row, int text, std::string limit = {},
                               int suffix = -1) {
    return Text(error_row_text) + std::to_string(row) + Text(text) + limit +
           (suffix >= 0 ? Text(suffix) : std::string());
}

// One case of a check table: the cells changed from a valid row, and the expected text
// (-1: the row passes), with the limit and suffix after it for the messages that have them.
struct CheckCase {
    RowCells changes;
    int text = -1;
    std::string limit{};
    int suffix = -1;
};

inline std::string Case_Name(const RowCells &changes) {
    std::string name;
    for (const auto &[attribute, text] : changes)
        name += attribute + "='" + text + "' ";
    return name;
}

// A folder of its own per test (tests run in parallel).
class FrameDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
    std::filesystem::path Write(const std::string &name, const std::string &text) {
        const std::filesystem::path path = dir / name;
        EXPECT_TRUE(Write_File_Atomic(path, text).ok());
        return path;
    }
    const TempDir dir{"gx_can"};
};

} // namespace gx::test
