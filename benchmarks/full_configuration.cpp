// Writes a configuration folder whose every rule-table document holds a given fraction of its
// editor's row limit, filled so that the editor's check passes as far as it can: each column
// takes values from a short list of ways to fill a cell (its list items, its new-row value, the
// row number and multiples of it, names, addresses), and where the check stops at a cell the
// next way is tried for that cell and the rows after it. benchmarks/performance_report.py
// measures the command-line tool on these folders.
// Usage: full_configuration DIR NUMERATOR DENOMINATOR
#include "app/editor_registry.h"
#include "common/file_io.h"
#include "common/text_util.h"
#include "project/project_files.h"
#include "text/text_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace gx;
namespace fs = std::filesystem;

// A way to fill one cell of a column at a row (1-based).
using CellFill = std::function<std::string(const RuleColumn &, int row)>;

std::vector<CellFill> Cell_Fills() {
    auto number = [](long long factor, long long offset, long long modulo) -> CellFill {
        return [=](const RuleColumn &, int row) {
            long long value = (row - 1) * factor + offset;
            if (modulo > 0)
                value %= modulo;
            return std::to_string(value);
        };
    };
    std::vector<CellFill> fills = {
        [](const RuleColumn &column, int) { return column.new_row; },
    };
    for (std::size_t item = 0; item < 4; ++item)
        fills.push_back([item](const RuleColumn &column, int) -> std::string {
            if (!column.cell.items || column.cell.items->empty())
                return column.new_row;
            return (*column.cell.items)[std::min(item, column.cell.items->size() - 1)];
        });
    for (const CellFill &fill :
         {number(1, 1, 0), number(1, 0, 0), number(2, 0, 0), number(4, 0, 0), number(1, 1, 250),
          number(1, 1, 8), number(0, 1, 0), number(0, 2, 0), number(0, 4, 0), number(1, 0, 256),
          number(1, 1, 65535), number(1, 1024, 0), number(1, 0x1000, 0), number(1, 0x2000, 0)})
        fills.push_back(fill);
    fills.push_back([](const RuleColumn &, int) { return std::string("Y"); });
    fills.push_back([](const RuleColumn &, int) { return std::string("N"); });
    fills.push_back([](const RuleColumn &, int row) { return "Name" + std::to_string(row); });
    fills.push_back([](const RuleColumn &, int row) {
        return "10.0." + std::to_string(row / 250) + "." + std::to_string(row % 250 + 1);
    });
    fills.push_back([](const RuleColumn &, int row) {
        return std::to_string(row / 2048 + 1) + "/" + std::to_string(row / 256 % 8) + "/" +
               std::to_string(row % 256);
    });
    fills.push_back([](const RuleColumn &, int row) {
        return "1.1." + std::to_string(row % 255 + 1);
    });
    fills.push_back([](const RuleColumn &, int row) {
        return "1.3.6.1.4.1.9999." + std::to_string(row);
    });
    fills.push_back([](const RuleColumn &, int) { return std::string("1.5"); });
    fills.push_back([](const RuleColumn &, int) { return std::string(); });
    return fills;
}

// Fills `rows` rules of every table of `tables` and repairs what the check refuses.
void Fill(RuleTables &tables, int numerator, int denominator) {
    const std::vector<CellFill> fills = Cell_Fills();
    std::vector<std::vector<std::size_t>> chosen(static_cast<std::size_t>(tables.Table_Count()));
    for (int t = 0; t < tables.Table_Count(); ++t) {
        const RuleTableSchema &schema = tables.table_schema(t);
        const int rows = std::max(1, tables.Row_Count(t) * numerator / denominator);
        chosen[t].assign(static_cast<std::size_t>(schema.Column_Count()), 0);
        for (int c = 1; c < schema.Column_Count(); ++c) {
            const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
            // A first guess by kind: the new-row value, or the row number for an empty one.
            chosen[t][c] = column.cell.kind == ColumnKind::Check                        ? fills.size() - 9
                           : column.new_row.empty() || c == tables.Key_Column(t) ? 5
                                                                                 : 0;
            for (int row = 1; row <= rows; ++row)
                tables.Set_Cell(t, row, c, fills[chosen[t][c]](column, row));
        }
    }
    // Repairs: at most one pass over the ways to fill for each failing cell.
    int last_table = -1, last_row = -1, last_column = -1;
    std::size_t tried = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::optional<CheckFailure> failure = tables.Controllo_dati();
        if (!failure)
            return;
        if (failure->table < 0 || failure->row <= 0 || failure->column <= 0)
            return; // about the whole document: nothing to repair cell by cell
        const int t = failure->table, row = failure->row, c = failure->column;
        if (t == last_table && row == last_row && c == last_column) {
            if (++tried >= fills.size())
                return; // no way passes here: the rules stop at this row
        } else {
            tried = 1;
            last_table = t, last_row = row, last_column = c;
        }
        const RuleColumn &column = tables.table_schema(t).columns[static_cast<std::size_t>(c)];
        std::size_t &way = chosen[static_cast<std::size_t>(t)][static_cast<std::size_t>(c)];
        way = (way + 1) % fills.size();
        // An empty key would end the rules there: the check would pass over fewer rows.
        while (c == tables.Key_Column(t) && Trim(fills[way](column, row)).empty())
            way = (way + 1) % fills.size();
        const int rows = std::max(1, tables.Row_Count(t) * numerator / denominator);
        for (int r = row; r <= rows; ++r)
            tables.Set_Cell(t, r, c, fills[way](column, r));
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: full_configuration DIR NUMERATOR DENOMINATOR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const int numerator = std::atoi(argv[2]);
    const int denominator = std::atoi(argv[3]);
    if (numerator <= 0 || denominator <= 0 || numerator > denominator) {
        std::fprintf(stderr, "full_configuration: a fraction from 1/N to 1\n");
        return 2;
    }
    Texts().Fill_Default_Texts();
    fs::create_directories(dir);
    for (const EditorDescriptor &editor : Editors()) {
        if (editor.tables == nullptr || editor.document == ProjectFile::Count)
            continue;
        std::unique_ptr<RuleTables> tables = editor.tables();
        tables->Reset();
        Fill(*tables, numerator, denominator);
        const std::optional<CheckFailure> failure = tables->Controllo_dati();
        const fs::path path = dir / std::string(Project_File_Name(editor.document));
        if (!tables->Save(path).ok()) {
            std::fprintf(stderr, "%s not written\n", path.c_str());
            return 1;
        }
        std::printf("%-40s %s\n", path.filename().c_str(),
                    failure ? ("check stops: " + failure->message).c_str() : "check passes");
    }
    // Communication parameters as Set Communication saves them, with the BACnet device
    // instance the EDE export gives its objects (without it the export writes nothing).
    const fs::path parameters = dir / "ParGen.xml";
    if (!Write_File_Atomic(parameters, "<ParGen><OPC_UA_Server_Port>4840</OPC_UA_Server_Port>"
                                       "<NTP_Poll_Time>3600</NTP_Poll_Time><BACnet_Type>0"
                                       "</BACnet_Type><BACnet_DEV_IDE>1234</BACnet_DEV_IDE>"
                                       "</ParGen><!--SW_VERSION = 1.001-->")
             .ok()) {
        std::fprintf(stderr, "%s not written\n", parameters.c_str());
        return 1;
    }
    return 0;
}
