/*
 * Converts the OPC UA variable table to and from CSV text. kColumns fixes the column order of an
 * export and also the meaning of each column index that Find_Csv_Layout reports for an import.
 * Cell_Of and Set_Cell turn one field of a row into text and back. An import checks every line on
 * its own, and Apply_Variables_Csv then writes the accepted rows into a reset table.
 */
#include "opcua/variable_csv.h"

#include "common/csv.h"
#include "common/text_util.h"
#include "text/text_table.h"

#include <array>

namespace gx {

namespace {

constexpr int kTextLine = 1312;           // "Line %d: "
constexpr int kTextEmptyKey = 1313;       // the key cell is empty
constexpr int kTextTooManyRows = 1314;    // beyond the rows of the table
constexpr int kTextUnknownColumns = 1315; // columns that are not the table's
constexpr int kTextNoHeader = 1316;       // no line names the columns

// The stored columns: attribute, caption text, and the field of a row.
struct VariableColumn {
    std::string_view attribute;
    int caption;
    // Pointer to the row's text member; Enable is a bool and is handled apart.
    std::string OpcUaVariable::*text; // null for Enable
};
constexpr std::array<VariableColumn, 7> kColumns = {{
    {"Enable", 1415, nullptr},
    {"Type", 1416, &OpcUaVariable::Type},
    {"Position", 1417, &OpcUaVariable::Position},
    {"Length", 1418, &OpcUaVariable::Length},
    {"Name", 1419, &OpcUaVariable::Name},
    {"ReadWrite", 1429, &OpcUaVariable::ReadWrite},
    {"Mnemonic", 1420, &OpcUaVariable::Mnemonic},
}};

std::string Cell_Of(const OpcUaVariable &row, const VariableColumn &column) {
    if (column.text == nullptr)
        return row.Enable ? "Y" : "N";
    return row.*column.text;
}

void Set_Cell(OpcUaVariable &row, const VariableColumn &column, const std::string &text) {
    if (column.text == nullptr) {
        // The editor reads every Enable but "N" as enabled.
        row.Enable = To_Upper_Ascii(Trim_View(text)) != "N";
        return;
    }
    row.*column.text = text;
}

} // namespace

std::string Export_Variables_Csv(const OpcUaVariableTable &table) {
    std::vector<std::string> captions, names;
    for (const VariableColumn &column : kColumns) {
        captions.push_back(Text(column.caption));
        names.emplace_back(column.attribute);
    }
    std::string text = Csv_Line(captions) + Csv_Line(names);
    for (const OpcUaVariable &row : table.rows) {
        // Export stops at the first empty row; the rows after it are not written.
        if (row.Is_Empty())
            break;
        std::vector<std::string> cells;
        for (const VariableColumn &column : kColumns)
            cells.push_back(Cell_Of(row, column));
        text += Csv_Line(cells);
    }
    return text;
}

Result<VariableCsvImport> Read_Variables_Csv(std::string_view text) {
    Result<CsvTable> csv = Read_Csv(text);
    if (!csv)
        return Failure{csv.error()};
    std::vector<std::string> names, captions;
    for (const VariableColumn &column : kColumns) {
        names.emplace_back(column.attribute);
        captions.emplace_back(Trim_View(Text(column.caption)));
    }
    const std::optional<CsvLayout> layout = Find_Csv_Layout(csv->records, names, captions);
    if (!layout)
        return Failure{Text(kTextNoHeader)};
    if (!layout->unknown.empty()) {
        std::string unknown;
        for (const std::string &field : layout->unknown)
            unknown += (unknown.empty() ? "" : ", ") + field;
        return Failure{Text(kTextUnknownColumns) + unknown};
    }
    VariableCsvImport result;
    for (std::size_t r = layout->first_data; r < csv->records.size(); ++r) {
        const CsvRecord &record = csv->records[r];
        const std::string prefix = Text_Format(kTextLine, {record.line});
        VariableCsvLine line;
        line.line = record.line;
        // ReadWrite starts as "Read/Write", so a file without that column imports writable rows; a
        // cell that is present overwrites it.
        line.row.ReadWrite = std::string(kOpcUaReadWrite);
        // Fields beyond the mapped columns are ignored; a short record leaves the remaining fields
        // at their defaults.
        for (std::size_t i = 0; i < layout->columns.size() && i < record.fields.size(); ++i)
            Set_Cell(line.row, kColumns[static_cast<std::size_t>(layout->columns[i])],
                     record.fields[i]);
        if (line.row.Is_Empty()) {
            result.bad.push_back({record.line, prefix + Text(kTextEmptyKey)});
            continue;
        }
        // Only accepted lines count toward the limit, so refused lines take up no rows.
        if (result.good.size() >= static_cast<std::size_t>(kOpcUaVariableRows)) {
            result.bad.push_back(
                {record.line, prefix + Text_Format(kTextTooManyRows, {kOpcUaVariableRows})});
            continue;
        }
        // The row alone, as row 1 of an empty table.
        OpcUaVariableTable scratch;
        // Each line is checked in a fresh table, so its verdict depends on that line alone, not on
        // the lines before it.
        Reset(scratch);
        scratch.row(1) = line.row;
        if (const Status checked = Controllo_dati(scratch); !checked) {
            result.bad.push_back({record.line, prefix + checked.error()});
            continue;
        }
        result.good.push_back(std::move(line));
    }
    return result;
}

void Apply_Variables_Csv(OpcUaVariableTable &table, const std::vector<VariableCsvLine> &rows) {
    Reset(table);
    // Imported rows beyond the table's size are dropped.
    for (std::size_t i = 0; i < rows.size() && i < table.rows.size(); ++i) {
        OpcUaVariable &row = table.rows[i];
        row = rows[i].row;
        const OpcUaTypeRule *rule = Find_OPC_UA_Type(row.Type);
        // An unknown type gives null, which leaves Length editable.
        row.Length_Read_Only = rule != nullptr && !rule->length_editable;
    }
}

} // namespace gx
