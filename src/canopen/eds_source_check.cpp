#include "canopen/eds_source_check.h"

#include "canopen/pdo_tables.h"
#include "canopen/sdo_server_tables.h"

namespace gx {

namespace {

constexpr int kTextTooManyRows = 3651; // "Too many rows in the section "
constexpr int kTextMaxRows = 3652;     // ", the max number is "
// "!! [Receive PDO] COB-ID is empty, but rows after it hold data: ..." per table of each editor.
constexpr int kTextPdoDataAfterEmptyKey[2] = {3030, 3031};
constexpr int kTextSdoDataAfterEmptyKey[2] = {3032, 3033};

int Data_After_Empty_Key_Text(const RuleTables &tables, int table) {
    const bool pdo = tables.schema().file == ProjectFile::PDO_CANopen;
    return (pdo ? kTextPdoDataAfterEmptyKey : kTextSdoDataAfterEmptyKey)[table];
}

// The loaded tables: rows the document holds that the tables do not show, then the check.
std::optional<CheckFailure> Check_Loaded(const RuleTables &tables) {
    for (int t = 0; t < tables.Table_Count(); ++t) {
        const RuleTableSchema &schema = tables.table_schema(t);
        // About the first row beyond the table (the note that such rows are kept gives way).
        if (tables.Surplus_Rows(t) > 0)
            return Document_Failure(Compose_Message({{.text = kTextTooManyRows},
                                                     MessagePiece::Literal(schema.section),
                                                     {.text = kTextMaxRows},
                                                     MessagePiece::Number(tables.Row_Count(t))}),
                                    t, tables.Row_Count(t) + 1);
        // The first row without a key ends the rules: data after it would be left out by the
        // table, and described by a data sheet that takes every row.
        const int rules = tables.Rule_Count(t);
        for (int row = rules + 1; row <= tables.Row_Count(t); ++row) {
            if (!tables.Row_Has_Data(t, row))
                continue;
            const int text = Data_After_Empty_Key_Text(tables, t);
            return CheckFailure{
                .table = t,
                .row = rules + 1,
                .column = tables.Key_Column(t),
                .text = text,
                .message = Row_Error_Message(tables.Error_Row_Text(t), rules + 1, text)};
        }
    }
    return tables.Controllo_dati();
}

template <typename Tables>
std::optional<CheckFailure> Check_Document_At(const std::filesystem::path &path) {
    Tables tables;
    if (Status loaded = Load_Rule_Document(tables, path); !loaded)
        return Document_Failure(loaded.error());
    return Check_Loaded(tables);
}

} // namespace

std::optional<CheckFailure> Check_EDS_Source(RuleTables &tables, const ProjectContext &context) {
    if (Status loaded = tables.Load(context); !loaded)
        return Document_Failure(loaded.error());
    return Check_Loaded(tables);
}

std::optional<CheckFailure> Check_PDO_Document(const std::filesystem::path &path) {
    return Check_Document_At<PDOTables>(path);
}

std::optional<CheckFailure> Check_SDO_Server_Document(const std::filesystem::path &path) {
    return Check_Document_At<SDOServerTables>(path);
}

} // namespace gx
