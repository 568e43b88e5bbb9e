#include "canopen/eds_content.h"

#include "canopen/pdo_tables.h"
#include "canopen/sdo_server_tables.h"
#include "common/lenient_int.h"
#include "project/project_context.h"

#include <algorithm>
#include <optional>
#include <string>

namespace gx {

namespace {

constexpr int kTextNotWritten = 3650;  // "Error!! The EDS file was not written, document "
constexpr int kTextTooManyRows = 3651; // "Too many rows in the section "
constexpr int kTextMaxRows = 3652;     // ", the max number is "

// The editor's load and check of a document, and nothing in it that its tables do not show.
std::optional<CheckFailure> Document_Problem(RuleTables &tables, const ProjectContext &context) {
    if (Status loaded = tables.Load(context); !loaded)
        return Document_Failure(loaded.error());
    for (int t = 0; t < tables.Table_Count(); ++t) {
        const RuleTableSchema &schema = tables.table_schema(t);
        if (tables.Surplus_Rows(t) > 0)
            return Document_Failure(Compose_Message({{.text = kTextTooManyRows},
                                                     MessagePiece::Literal(schema.section),
                                                     {.text = kTextMaxRows},
                                                     MessagePiece::Number(tables.Row_Count(t))}),
                                    t);
        // A row without a key ends the rules: rows with data after it would be left out.
        const int rules = tables.Rule_Count(t);
        const int key = tables.Key_Column(t);
        for (int row = rules + 1; row <= tables.Row_Count(t); ++row)
            if (tables.Row_Has_Data(t, row))
                return CheckFailure{.table = t,
                                    .row = rules + 1,
                                    .column = key,
                                    .text = Check_Text(schema, key),
                                    .message =
                                        Row_Error_Message(tables.Error_Row_Text(t), rules + 1,
                                                          Check_Text(schema, key))};
    }
    return tables.Controllo_dati();
}

std::optional<std::string> Checked(RuleTables &tables, const ProjectContext &context) {
    std::optional<CheckFailure> problem = Document_Problem(tables, context);
    if (!problem)
        return std::nullopt;
    const std::string name = context.Path(tables.schema().file).filename().string();
    return Compose_Message({{.text = kTextNotWritten},
                            MessagePiece::Literal(name),
                            MessagePiece::Literal(": "),
                            MessagePiece::Literal(problem->message)});
}

long long Number(const RuleTables &tables, int table, int row, int column) {
    return Lenient_Int64(tables.Cell(table, row, column), 0);
}

std::vector<EdsPdo> PDO_List(const PDOTables &tables, int table) {
    std::vector<EdsPdo> list;
    const int rules = tables.Rule_Count(table); // counted once: it walks the rows
    for (int row = 1; row <= rules; ++row)
        list.push_back(
            {.cob_id = static_cast<std::uint32_t>(Number(tables, table, row, PDOTables::kCobId)),
             .dimension = static_cast<int>(Number(tables, table, row, PDOTables::kDimension))});
    return list;
}

std::vector<EdsSdoObject> SDO_Objects(const SDOServerTables &tables) {
    std::vector<EdsSdoObject> objects;
    for (int table : {SDOServerTables::kRead, SDOServerTables::kWrite}) {
        const int rules = tables.Rule_Count(table); // counted once: it walks the rows
        for (int row = 1; row <= rules; ++row) {
            const int index = static_cast<int>(Number(tables, table, row, SDOServerTables::kIndex));
            auto object = std::find_if(objects.begin(), objects.end(),
                                       [index](const EdsSdoObject &o) { return o.index == index; });
            if (object == objects.end())
                object = objects.insert(objects.end(), EdsSdoObject{.index = index});
            object->subs.push_back(
                {.sub = static_cast<int>(Number(tables, table, row, SDOServerTables::kSubIndex)),
                 .quantity = static_cast<int>(Number(tables, table, row, SDOServerTables::kNByte)),
                 .read_only = table == SDOServerTables::kRead});
        }
    }
    for (EdsSdoObject &object : objects)
        std::stable_sort(object.subs.begin(), object.subs.end(),
                         [](const EdsSdoSub &a, const EdsSdoSub &b) { return a.sub < b.sub; });
    return objects;
}

} // namespace

Result<EdsContent> Read_EDS_Content(const std::filesystem::path &conf_dir) {
    const ProjectContext context(conf_dir);
    PDOTables pdo;
    if (std::optional<std::string> problem = Checked(pdo, context))
        return Failure{*problem};
    SDOServerTables sdo;
    if (std::optional<std::string> problem = Checked(sdo, context))
        return Failure{*problem};
    return EdsContent{.receive = PDO_List(pdo, PDOTables::kReceive),
                      .transmit = PDO_List(pdo, PDOTables::kTransmit),
                      .objects = SDO_Objects(sdo)};
}

} // namespace gx
