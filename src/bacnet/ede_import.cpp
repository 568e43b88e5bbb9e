/*
 * Loads the objects of an EDE file into a list of records and mirrors them in a check-box grid.
 * Record i shows on grid row i + 1. Clicks on the Import, Read and Write boxes change the matching
 * record, so a file must be loaded before the boxes mean anything. Insert_EDE_Vars then copies the
 * ticked records into the BACnet client read and write tables at their first free rows, and
 * Left_Out_Message reports the objects those tables had no room for.
 */
#include "bacnet/ede_import.h"

#include "common/file_io.h"
#include "text/text_table.h"

#include <utility>

namespace gx {

namespace {

constexpr int kTextListFull = 3576;
constexpr int kTextReadLeftOut = 3577;
constexpr int kTextWriteLeftOut = 3578;

std::vector<ColumnSpec> Import_Columns() {
    // Grid column index c holds enum column c + 1. The first three are the check boxes the user
    // ticks, and the rest are read-only. Commandable is also shown as a box, but it cannot be
    // ticked.
    std::vector<ColumnSpec> columns(8);
    for (int c = 0; c < 3; ++c)
        columns[static_cast<std::size_t>(c)].kind = ColumnKind::Check;
    for (int c = 3; c < 8; ++c)
        columns[static_cast<std::size_t>(c)].read_only = true;
    columns[7].kind = ColumnKind::Check;
    columns[EdeImportList::kName - 1].width = 160;
    columns[EdeImportList::kDescription - 1].width = 220;
    return columns;
}

std::string Flag(bool set) {
    return set ? "Y" : "N";
}

} // namespace

EdeImportList::EdeImportList() : m_grid(kRows, Import_Columns()) {
    Apply_Texts();
}

void EdeImportList::Apply_Texts() {
    // Titles go from column 0 up to kCommandable, each taking text 2204 + c.
    for (int c = 0; c <= kCommandable; ++c)
        m_grid.Set_Title(c, Text(2204 + c));
}

void EdeImportList::Cancel_EDE_List_Vars() {
    m_vars.clear();
    m_notes.clear();
    m_grid.Clear_Data();
}

Status EdeImportList::Load_EDE_File(const std::filesystem::path &file) {
    Result<std::string> bytes = Read_File_Bytes(file);
    if (!bytes) {
        // A file that cannot be read also empties the list, so an earlier file's objects do not
        // stay on view.
        Cancel_EDE_List_Vars();
        return Failure{bytes.error()};
    }
    return Load_EDE_Text(*bytes);
}

Status EdeImportList::Load_EDE_Text(std::string_view bytes) {
    // Clearing before parsing means a parse failure leaves an empty list and grid.
    Cancel_EDE_List_Vars();
    Result<EdeContents> contents = Read_EDE_Text(bytes);
    if (!contents)
        return Failure{contents.error()};
    m_vars = std::move(contents->vars);
    m_notes = std::move(contents->notes);
    // With 600 objects, the note reports 88 left out of a list of 512, and only the first 512 are
    // kept. This keeps every record within the grid's kRows rows.
    if (m_vars.size() > static_cast<std::size_t>(kRows)) {
        m_notes.push_back(
            Text_Format(kTextListFull, {static_cast<long long>(m_vars.size() - kRows), kRows}));
        m_vars.resize(kRows);
    }
    Show_Data_in_Grid();
    return Status::Ok();
}

void EdeImportList::Show_Data_in_Grid() {
    int row = 1;
    for (const TBACnet_Var &var : m_vars) {
        m_grid.Set_Cell(row, kImport, Flag(var.import));
        m_grid.Set_Cell(row, kRead, Flag(var.read));
        m_grid.Set_Cell(row, kWrite, Flag(var.write));
        m_grid.Set_Cell(row, kName, var.object_name);
        m_grid.Set_Cell(row, kObject_Type, std::to_string(var.object_type));
        m_grid.Set_Cell(row, kInstance, std::to_string(var.object_instance));
        m_grid.Set_Cell(row, kDescription, var.description);
        m_grid.Set_Cell(row, kCommandable, Flag(var.commandable));
        ++row;
    }
}

std::optional<CheckFailure> EdeImportList::ACGCheckBoxClick(int row, int column) {
    if (row < 1 || row > static_cast<int>(m_vars.size())) {
        // Clicks on rows beyond the loaded records are undone by clearing the row, and no record
        // changes.
        m_grid.Clear_Row(row); // a row without an object has no boxes to tick
        return std::nullopt;
    }
    TBACnet_Var &var = m_vars[static_cast<std::size_t>(row - 1)];
    const bool checked = m_grid.Is_Checked(row, column);
    switch (column) {
    case kImport:
        var.import = checked;
        break;
    case kRead:
        var.read = checked;
        break;
    case kWrite:
        // Only ticking Write is refused. Clearing it is always accepted, and on refusal the record
        // keeps its old write value.
        if (checked && !var.commandable) {
            m_grid.Set_Cell(row, kWrite, "N");
            return CheckFailure{.table = 0,
                                .row = row,
                                .column = kWrite,
                                .message = Text(2213) + std::to_string(row) + Text(2214)};
        }
        var.write = checked;
        break;
    // Clicks on read-only columns change no record.
    default:
        break;
    }
    return std::nullopt;
}

void EdeImportList::Set_All_Imported(bool import) {
    // Both the grid cells and the records are set, since the import reads the records and not the
    // grid.
    for (int row = 1; row <= m_grid.Last_Row(); ++row)
        m_grid.Set_Cell(row, kImport, Flag(import));
    for (TBACnet_Var &var : m_vars)
        var.import = import;
}

std::optional<CheckFailure> EdeImportList::Check_ID_IP(int bacnet_type, const std::string &text) {
    if (BACnet_Address_Fits(bacnet_type, text))
        return std::nullopt;
    // MS/TP devices get message 2217 and other types get 2216. The failure carries the field name
    // and the text number so the caller can point to E_ID_IP.
    const int message = bacnet_type == BACnetClientTables::kBACnetMSTP ? 2217 : 2216;
    return CheckFailure{.field = "E_ID_IP", .text = message, .message = Text(message)};
}

EdeInsertResult Insert_EDE_Vars(BACnetClientTables &tables, const std::vector<TBACnet_Var> &vars,
                                const std::string &id_ip) {
    using C = BACnetClientTables;
    EdeInsertResult result;
    int read_row = First_Free_Row(tables, C::kRead);
    int write_row = First_Free_Row(tables, C::kWrite);
    // Positions continue from the bytes used by the rows already in the table, so imported values
    // do not overlap existing ones.
    long long read_position = Next_Free_Position(tables, C::kRead, C::kR_Position, C::kR_NByte);
    long long write_position = Next_Free_Position(tables, C::kWrite, C::kW_Position, C::kW_NByte);
    const int last_read = tables.Row_Count(C::kRead);
    const int last_write = tables.Row_Count(C::kWrite);

    for (const TBACnet_Var &var : vars) {
        // Records not marked for import are skipped whatever their Read and Write boxes say.
        if (!var.import)
            continue;
        const std::string object_type = Get_ObjType_EDE(var.object_type);
        const int size = Get_NumByte_EDE(var.object_type);
        // An object ticked for both Read and Write gets a row in each table, and each row has its
        // own position.
        const std::string mnemonic = var.object_name + " - " + var.description;
        if (var.read) {
            // The row number moves on only after a row is filled. Once a table is full, every
            // later object for it counts as left out, while the other table can still take rows.
            if (read_row < 1 || read_row > last_read) {
                ++result.read_left_out;
            } else {
                const int r = read_row;
                auto set = [&](int column, std::string text) {
                    tables.Set_Cell(C::kRead, r, column, std::move(text));
                };
                set(C::kR_Enable, "Y");
                set(C::kR_Address, id_ip);
                set(C::kR_Object_Type, object_type);
                set(C::kR_Instance, std::to_string(var.object_instance));
                set(C::kR_Property, "Present Value (85)");
                set(C::kR_NByte, std::to_string(size));
                set(C::kR_En_Dest, "N");
                set(C::kR_D_Net, "");
                set(C::kR_D_Len, "");
                set(C::kR_D_Add, "");
                set(C::kR_Poll_Time, "1000");
                set(C::kR_Max_Err, "0");
                set(C::kR_Position, std::to_string(read_position));
                set(C::kR_Start_Bit, "0");
                set(C::kR_Swap, "N");
                set(C::kR_Convertion, "");
                set(C::kR_Mnemonic, mnemonic);
                ++read_row;
                // The position moves on by the object's byte size: a 4-byte object at position 10
                // makes the next one start at 14.
                read_position += size;
                ++result.read_rows;
            }
        }
        if (var.write) {
            if (write_row < 1 || write_row > last_write) {
                ++result.write_left_out;
            } else {
                const int r = write_row;
                auto set = [&](int column, std::string text) {
                    tables.Set_Cell(C::kWrite, r, column, std::move(text));
                };
                set(C::kW_Enable, "Y");
                set(C::kW_Address, id_ip);
                set(C::kW_Object_Type, object_type);
                set(C::kW_Data_Type, Get_DataType_EDE(var.object_type));
                set(C::kW_Instance, std::to_string(var.object_instance));
                set(C::kW_Property, "Present Value (85)");
                set(C::kW_Priority, "0");
                set(C::kW_NByte, std::to_string(size));
                set(C::kW_En_Dest, "N");
                set(C::kW_D_Net, "");
                set(C::kW_D_Len, "");
                set(C::kW_D_Add, "");
                set(C::kW_Change, "N");
                set(C::kW_Timer, "N");
                set(C::kW_Poll_Time, "1000");
                set(C::kW_Max_Err, "0");
                set(C::kW_Position, std::to_string(write_position));
                set(C::kW_Start_Bit, "0");
                set(C::kW_Swap, "N");
                set(C::kW_Convertion, "");
                set(C::kW_Mnemonic, mnemonic);
                ++write_row;
                write_position += size;
                ++result.write_rows;
            }
        }
    }
    return result;
}

std::string Left_Out_Message(const EdeInsertResult &result) {
    std::string message;
    // The read and write counts are reported on separate lines. When both are zero the message
    // stays empty.
    if (result.read_left_out > 0)
        message = Text_Format(kTextReadLeftOut, {result.read_left_out});
    if (result.write_left_out > 0) {
        if (!message.empty())
            message += '\n';
        message += Text_Format(kTextWriteLeftOut, {result.write_left_out});
    }
    return message;
}

} // namespace gx
