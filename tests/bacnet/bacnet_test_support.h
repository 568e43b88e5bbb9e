#pragma once

#include "support/temp_dir.h"
#include "tables/rule_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace gx::test {

using Row = std::map<std::string, std::string>; // attribute -> cell text

// Writes `cells` into a row of a table, by attribute name.
inline void Put(RuleTables &tables, int table, int row, const Row &cells) {
    for (const auto &[attribute, text] : cells) {
        const int column = tables.table_schema(table).Column_Of(attribute);
        ASSERT_GE(column, 0) << attribute;
        tables.Set_Cell(table, row, column, text);
    }
}

inline std::string Check_Message(const RuleTables &tables) {
    const auto failure = tables.Controllo_dati();
    return failure ? failure->message : std::string();
}

} // namespace gx::test
