/*
 * Keeps document rows lying beyond a table's rows in the pugixml document m_surplus: a "tables"
 * element holds one holder child per table, named by the table's index, and m_surplus_counts holds
 * a count per table. Surplus_Holder finds or makes a holder. Surplus_Row_Values reads a holder's
 * children through the table's AttributeColumns, Surplus_Row_Cells turns those values into
 * strings, and Drop_Surplus_Rows empties both stores.
 */
#include "tables/rule_tables.h"

#include "tables/attribute_columns.h"
#include "text/text_table.h"

namespace gx {

namespace {

constexpr int kTextSurplusRows = 1310;
constexpr int kTextSurplusRow = 1628; // the same of one row

} // namespace

int RuleTables::Surplus_Rows(int table) const {
    if (table < 0 || table >= Table_Count())
        return 0;
    return m_surplus_counts[static_cast<std::size_t>(table)];
}

std::vector<std::vector<const char *>> RuleTables::Surplus_Row_Values(int table) const {
    std::vector<std::vector<const char *>> rows;
    if (table < 0 || table >= Table_Count())
        return rows;
    const AttributeColumns attribute_columns(table_schema(table));
    // When "tables" or this holder was never made, pugixml gives empty nodes, so the loop does not
    // run and no rows come back.
    const pugi::xml_node holder = m_surplus->child("tables").child(std::to_string(table).c_str());
    for (pugi::xml_node kept = holder.first_child(); kept; kept = kept.next_sibling())
        attribute_columns.Read(kept, rows.emplace_back());
    return rows;
}

std::vector<std::vector<std::string>> RuleTables::Surplus_Row_Cells(int table) const {
    std::vector<std::vector<std::string>> rows;
    for (const std::vector<const char *> &values : Surplus_Row_Values(table)) {
        const RuleTableSchema &schema = table_schema(table);
        std::vector<std::string> &cells = rows.emplace_back(schema.columns.size());
        // Column 0 stays empty; a null value in a column that maps an attribute gives that
        // column's missing value, or empty when it has none.
        for (std::size_t c = 1; c < schema.columns.size(); ++c) {
            if (values[c] != nullptr)
                cells[c] = values[c];
            else if (!schema.columns[c].attribute.empty())
                cells[c] = schema.columns[c].missing.value_or("");
        }
    }
    return rows;
}

void RuleTables::Drop_Surplus_Rows() {
    // An empty document allocates nothing: the holders are made for the first surplus row
    // (Surplus_Holder), and most editors never see one.
    m_surplus->reset();
    m_surplus_counts.assign(m_surplus_counts.size(), 0);
}

pugi::xml_node RuleTables::Surplus_Holder(int table) {
    pugi::xml_node tables = m_surplus->child("tables");
    if (!tables)
        tables = m_surplus->append_child("tables");
    const std::string name = std::to_string(table);
    pugi::xml_node holder = tables.child(name.c_str());
    // Finds before appending, so one table never gets a second holder.
    return holder ? holder : tables.append_child(name.c_str());
}

std::string RuleTables::Surplus_Rows_Note(int table) const {
    // Exactly one kept row uses the single-row text; any other count passes both numbers, e.g. 3
    // kept rows beyond 16 rows give {3, 16}.
    if (Surplus_Rows(table) == 1)
        return Text_Format(kTextSurplusRow, {Row_Count(table)});
    return Text_Format(kTextSurplusRows, {Surplus_Rows(table), Row_Count(table)});
}

} // namespace gx
