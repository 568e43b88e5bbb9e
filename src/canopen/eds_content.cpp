/*
 * Gathers what the data sheet describes from a configuration folder. Read_EDS_Content loads and
 * checks the PDO document, then the SDO server document, through Checked. The first failure ends
 * the read before any content is built. Only when both pass are their rows turned into lists:
 * PDO_List reads each PDO table row by row, and SDO_Objects groups the read and write rows by
 * object index.
 */
#include "canopen/eds_content.h"

#include "canopen/eds_source_check.h"
#include "canopen/pdo_tables.h"
#include "canopen/sdo_server_tables.h"
#include "common/lenient_int.h"
#include "project/project_context.h"

#include <algorithm>
#include <optional>
#include <string>

namespace gx {

namespace {

constexpr int kTextNotWritten = 3650; // "Error!! The EDS file was not written, document "

// Returns nothing when the document passes. Otherwise the message is the not-written text, then
// the document's file name, a colon and the check's own message.
std::optional<std::string> Checked(RuleTables &tables, const ProjectContext &context) {
    std::optional<CheckFailure> problem = Check_EDS_Source(tables, context);
    if (!problem)
        return std::nullopt;
    const std::string name = context.Path(tables.schema().file).filename().string();
    return Compose_Message({{.text = kTextNotWritten},
                            MessagePiece::Literal(name),
                            MessagePiece::Literal(": "),
                            MessagePiece::Literal(problem->message)});
}

// Reads a cell as a number, with 0 as the fallback passed to Lenient_Int64.
long long Number(const RuleTables &tables, int table, int row, int column) {
    return Lenient_Int64(tables.Cell(table, row, column), 0);
}

std::vector<EdsPdo> PDO_List(const PDOTables &tables, int table) {
    std::vector<EdsPdo> list;
    const int rules = tables.Rule_Count(table); // counted once: it walks the rows
    // Rows count from 1, and only the first Rule_Count rows are taken, because the source check
    // has already refused data after them.
    for (int row = 1; row <= rules; ++row)
        list.push_back(
            {.cob_id = static_cast<std::uint32_t>(Number(tables, table, row, PDOTables::kCobId)),
             .dimension = static_cast<int>(Number(tables, table, row, PDOTables::kDimension))});
    return list;
}

std::vector<EdsSdoObject> SDO_Objects(const SDOServerTables &tables) {
    std::vector<EdsSdoObject> objects;
    // Read rows come before write rows, so an object seen only in the write table follows every
    // object of the read table.
    for (int table : {SDOServerTables::kRead, SDOServerTables::kWrite}) {
        const int rules = tables.Rule_Count(table); // counted once: it walks the rows
        for (int row = 1; row <= rules; ++row) {
            const int index = static_cast<int>(Number(tables, table, row, SDOServerTables::kIndex));
            // A linear search keeps objects in the order their index first appears. For example,
            // read rows with indices 0x2001, 0x2000, 0x2001 give 0x2001 with two entries, then
            // 0x2000.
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
    // stable_sort keeps a read entry before a write entry with the same sub-index. The writer
    // takes the last entry as the largest sub-index.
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
