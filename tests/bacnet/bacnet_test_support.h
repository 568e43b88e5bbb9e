#pragma once

#include "tables/rule_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// A configuration folder of its own for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char &c : name)
            c = c == '/' ? '_' : c;
        m_path = std::filesystem::temp_directory_path() / ("gx_bacnet_" + name);
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace gx::test
